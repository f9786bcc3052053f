/*
 * Rotates an object from a given start rotation to its own rotation whenever it is enabled,
 * optionally after a delay in real time.
 */
#include "ZelmLib/Motion/RotateInOnEnable.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

namespace ZelmLib::Motion {
using namespace Engine;

void RotateInOnEnable::Reflect(Archive& ar) {
    ar("ease", ease);
    ar("startRotation", startRotation);
    ar("duration", duration);
    ar("preDelay", preDelay);
}

void RotateInOnEnable::OnEnable() {
    // The target is read once; reading it again after an interrupted tween would capture a
    // half-turned pose.
    if (!captured_) {
        initialLocalRotation = transform().LocalEulerAngles();
        captured_ = true;
    }
    // During the delay the current rotation stays visible, since startRotation is applied by
    // RotateIn.
    if (preDelay > 0)
        delay_ = StartSequence(Delayed());
    else
        RotateIn();
}

Sequence RotateInOnEnable::Delayed() {
    co_await WaitRealSeconds{preDelay};
    RotateIn();
}

void RotateInOnEnable::RotateIn() {
    Tweens::Kill(&transform());
    Tweens::LocalRotateFromTo(transform(), startRotation, initialLocalRotation, duration).SetEase(ease).SetUnscaled();
}

void RotateInOnEnable::OnDisable() {
    StopSequence(delay_);
    Tweens::Kill(&transform());
}

KELO_REGISTER_TYPE_AS(RotateInOnEnable, "RotateInOnEnable");
} // namespace ZelmLib::Motion

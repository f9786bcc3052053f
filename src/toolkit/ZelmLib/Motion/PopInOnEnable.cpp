/*
 * Grows an object from a reduced scale to its own scale whenever it is enabled, at once or after a
 * delay.
 */
#include "ZelmLib/Motion/PopInOnEnable.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

namespace ZelmLib::Motion {
using namespace Engine;

void PopInOnEnable::Reflect(Archive& ar) {
    ar("startScale", startScale);
    ar("duration", duration);
    ar("preDelay", preDelay);
}

void PopInOnEnable::OnEnable() {
    // Captured once, because a later enable can find the scale at zero or partway through a killed
    // tween.
    if (!captured_) {
        initialLocalScale = transform().LocalScale();
        captured_ = true;
    }
    if (preDelay > 0) {
        // Zero scale hides the object until PopIn sets the starting scale.
        transform().SetLocalScale({0, 0, 0});
        delay_ = StartSequence(Delayed());
    } else {
        PopIn();
    }
}

Sequence PopInOnEnable::Delayed() {
    co_await WaitRealSeconds{preDelay};
    PopIn();
}

void PopInOnEnable::PopIn() {
    Tweens::Kill(&transform());
    Tweens::ScaleFromTo(transform(), initialLocalScale * startScale, initialLocalScale, duration)
        .SetEase(ease)
        .SetUnscaled();
}

void PopInOnEnable::OnDisable() {
    // Without this, a pending delay could still start the tween after disabling.
    StopSequence(delay_);
    Tweens::Kill(&transform());
}

KELO_REGISTER_TYPE_AS(PopInOnEnable, "PopInOnEnable");
} // namespace ZelmLib::Motion

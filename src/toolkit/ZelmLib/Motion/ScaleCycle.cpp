/*
 * Pulses the x and y scale around the size found at creation, with one curve per axis and a shared
 * phase.
 */
#include "ZelmLib/Motion/ScaleCycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace ZelmLib::Motion {
using namespace Engine;

void ScaleCycle::Reflect(Archive& ar) {
    ar("speed", speed);
    ar("scaleFactor", scaleFactor);
    ar("progressionX", progressionX);
    ar("progressionY", progressionY);
}

void ScaleCycle::OnCreate() { initialLocalScale = transform().LocalScale(); }

void ScaleCycle::OnFrame() {
    time += Time::DeltaTime() * speed;
    if (time > 1) time -= 1;
    // The curves add to the scale rather than multiply it: base 1, factor 2 and curve value 0.5
    // give 2.
    transform().SetLocalScale(initialLocalScale + Vec3{scaleFactor.x * progressionX.Evaluate(time),
                                                       scaleFactor.y * progressionY.Evaluate(time), 0});
}

KELO_REGISTER_TYPE_AS(ScaleCycle, "ScaleCycle");
} // namespace ZelmLib::Motion

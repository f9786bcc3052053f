/*
 * Drifts an object around its starting local position, with separate x and y phases read from one
 * shared curve.
 */
#include "ZelmLib/Motion/Shift.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace ZelmLib::Motion {
using namespace Engine;

void Shift::Reflect(Archive& ar) {
    ar("range", range);
    ar("progression", progression);
    ar("speed", speed);
}

void Shift::OnCreate() {
    // Random starting phases keep several objects with equal settings from moving in step, and x
    // from mirroring y.
    time = {Random::Value(), Random::Value()};
    initialLocalPosition = transform().LocalPosition();
}

void Shift::OnFrame() {
    float dt = Time::DeltaTime();
    time.x += dt * speed.x;
    if (time.x > 1) time.x -= 1;
    time.y += dt * speed.y;
    if (time.y > 1) time.y -= 1;
    transform().SetLocalPosition(
        initialLocalPosition + Vec3{range.x * progression.Evaluate(time.x), range.y * progression.Evaluate(time.y), 0});
}

KELO_REGISTER_TYPE_AS(Shift, "Shift");
} // namespace ZelmLib::Motion

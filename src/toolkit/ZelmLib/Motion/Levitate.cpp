/*
 * Swings an object about a stored local position on a sine wave. Each frame advances the phase and
 * computes the position afresh from that base, so errors do not add up.
 */
#include "ZelmLib/Motion/Levitate.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <cmath>

namespace ZelmLib::Motion {
using namespace Engine;

void Levitate::Reflect(Archive& ar) {
    ar("speed", speed);
    ar("amplitude", amplitude);
    ar("direction", direction);
    ar("randomizeOnEnable", randomizeOnEnable);
}

void Levitate::OnCreate() { SetInitialPositionToCurrent(); }
void Levitate::SetInitialPositionToCurrent() { initialLocalPosition = transform().LocalPosition(); }

// A random phase keeps several objects from moving in step; otherwise the phase resumes where it
// stopped.
void Levitate::OnEnable() {
    if (randomizeOnEnable) rad = Random::Range(0.f, 2 * Mathf::PI);
}

void Levitate::OnFrame() {
    rad += Time::DeltaTime() * speed;
    // One subtraction is enough while a frame's step stays within a full turn; at speed 5 and 0.02
    // s the step is 0.1.
    if (rad >= 2 * Mathf::PI) rad -= 2 * Mathf::PI;
    transform().SetLocalPosition(initialLocalPosition + direction * (std::sin(rad) * amplitude));
}

KELO_REGISTER_TYPE_AS(Levitate, "Levitate").Op("SetInitialPositionToCurrent", &Levitate::SetInitialPositionToCurrent);
} // namespace ZelmLib::Motion

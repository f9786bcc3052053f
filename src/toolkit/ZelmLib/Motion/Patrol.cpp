/*
 * Moves a 2D rigidbody along the line between its starting position and a destination. The frame
 * step advances a phase, and the physics step maps it through a curve to a point.
 */
#include "ZelmLib/Motion/Patrol.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "ZelmLib/Motion/AnimationCurveUtils.h"
#include <cmath>

namespace ZelmLib::Motion {
using namespace Engine;

Patrol::Patrol() : progression(AnimationCurveUtils::RiseAndFall01()) {}

void Patrol::Reflect(Archive& ar) {
    ar("GizmosColor", GizmosColor);
    ar("rb", rb);
    ar("destination", destination);
    ar("speed", speed);
    ar("progression", progression);
    ar("randomStartingPoint", randomStartingPoint);
}

void Patrol::OnCreate() {
    initialPosition = transform().Position();
    // Testing x alone decides this, so a destination with a real x counts as set.
    if (std::isnan(destination.x)) destination = initialPosition + Vec3{1, 0, 0};
    t = randomStartingPoint ? Random::Value() : 0.f;
}

void Patrol::OnFrame() {
    t += speed * Time::DeltaTime();
    // Subtracting 1 keeps the overshoot: 1.03 becomes 0.03.
    if (t > 1) t -= 1;
}

void Patrol::OnPhysicsStep() {
    if (!rb) return;
    // Clamping keeps the body on the segment even if the curve overshoots.
    float k = Mathf::Clamp01(progression.Evaluate(t));
    Vec3 p = initialPosition + (destination - initialPosition) * k;
    rb->MovePosition({p.x, p.y});
}

KELO_REGISTER_TYPE_AS(Patrol, "Patrol");
} // namespace ZelmLib::Motion

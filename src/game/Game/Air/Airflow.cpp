/*
 * On each physics step with leaves inside, spins them through AirSpin and then adds one shared
 * world-space force to each leaf that has a body.
 */
#include "Game/Air/Airflow.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Air/AirSpin.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Leaf/LeafDynamics.h"
#include <cmath>

using namespace Engine;

void Airflow::Reflect(Archive& ar) {
    ar("localForceVector", localForceVector);
    ar("torque", torque);
}

// Rotates the local force by the object's z angle, so turning the zone turns the wind: {5, 0} at
// 90 degrees becomes {0, 5}.
Vec2 Airflow::WorldForceVector() const {
    float a = transform().EulerAngles().z * Mathf::Deg2Rad;
    float c = std::cos(a), s = std::sin(a);
    return {localForceVector.x * c - localForceVector.y * s, localForceVector.x * s + localForceVector.y * c};
}

void Airflow::OnPhysicsStep() {
    const auto& live = leaves.Live();
    if (live.empty()) return;
    AirSpin::Apply(live, torque);
    Vec2 f = WorldForceVector();
    for (Leaf* leaf : live)
        if (auto* rb = leaf->Dynamics() ? leaf->Dynamics()->Rigidbody() : nullptr) rb->AddForce(f);
}

KELO_REGISTER_TYPE(Airflow);

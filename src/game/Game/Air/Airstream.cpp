/*
 * On each physics step, spins the live leaves through AirSpin and then pushes each one along the
 * line from the zone's origin.
 */
#include "Game/Air/Airstream.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Air/AirSpin.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Leaf/LeafDynamics.h"

using namespace Engine;

void Airstream::Reflect(Archive& ar) {
    ar("force", force);
    ar("torque", torque);
}

void Airstream::OnPhysicsStep() {
    const auto& live = leaves.Live();
    if (live.empty()) return;
    AirSpin::Apply(live, torque);
    Vec3 o = transform().Position();
    for (Leaf* leaf : live) {
        auto* rb = leaf->Dynamics() ? leaf->Dynamics()->Rigidbody() : nullptr;
        if (!rb) continue;
        // Normalising makes the push independent of distance: an offset of {3, 4} gives {0.6,
        // 0.8}, and force {5, 5} makes that {3, 4}.
        Vec2 d = (rb->Position() - Vec2{o.x, o.y}).Normalized();
        rb->AddForce({d.x * force.x, d.y * force.y});
    }
}

KELO_REGISTER_TYPE(Airstream);

/*
 * Adds torque to each leaf that has a body, signed to match its present spin.
 */
#include "Game/Air/AirSpin.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Leaf/LeafDynamics.h"

void AirSpin::Apply(const std::vector<Leaf*>& leaves, float torque) {
    for (Leaf* leaf : leaves) {
        auto* rb = leaf->Dynamics() ? leaf->Dynamics()->Rigidbody() : nullptr;
        if (!rb) continue;
        // Zero spin takes the negative branch.
        rb->AddTorque(rb->AngularVelocity() > 0 ? torque : -torque);
    }
}

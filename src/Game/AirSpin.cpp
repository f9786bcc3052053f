/*
 * Pushes each leaf's spin further the way it already turns; a leaf at rest gets the negated
 * torque.
 */
#include "Game/AirSpin.h"
#include "Game/Leaf.h"
#include "Game/LeafDynamics.h"

void AirSpin::Apply(const std::vector<Leaf*>& leaves, float torque) {
    for (Leaf* leaf : leaves) {
        auto* rb = leaf->Dynamics() ? leaf->Dynamics()->Rigidbody() : nullptr;
        if (!rb) continue;
        rb->AddTorque(rb->AngularVelocity() > 0 ? torque : -torque);
    }
}

/*
 * Applies torque to the sibling Roller's body on each physics step. When reversal is enabled and
 * the body has stalled, a timed sequence flips the torque's sign until it ends.
 */
#include "Game/Mechanics/RollerMotor.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Mechanics/Roller.h"
#include <cmath>

using namespace Engine;

void RollerMotor::Reflect(Archive& ar) {
    ar("constantTorque", constantTorque);
    ar("reverseWhenStuck", reverseWhenStuck);
    ar("reverseDuration", reverseDuration);
}

void RollerMotor::OnCreate() { parentRoller = gameObject().GetComponent<Roller>(); }

// The default torque 0.1 gives 0.5 degrees per second, above the 0.1 limit that counts as stuck.
void RollerMotor::OnFirstFrame() {
    // A running start in the motor's sense.
    if (Rigidbody2D* rb = parentRoller ? parentRoller->RB() : nullptr) rb->SetAngularVelocity(constantTorque * 5);
}

bool RollerMotor::IsStuck() const { return std::fabs(parentRoller ? parentRoller->AngularVelocity() : 0.f) < 0.1f; }

void RollerMotor::OnPhysicsStep() {
    Rigidbody2D* rb = parentRoller ? parentRoller->RB() : nullptr;
    if (!rb) return;
    // The reversing test keeps a roller that is still stalled from starting a second sequence
    // during the first.
    if (IsStuck() && !reversing && reverseWhenStuck) InitiateReverse();
    rb->AddTorque(reversing ? -constantTorque : constantTorque);
}

void RollerMotor::InitiateReverse() { StartSequence(ReverseSequence()); }

Sequence RollerMotor::ReverseSequence() {
    reversing = true;
    // The torque stays flipped for this wait, even if the roller starts moving sooner.
    co_await WaitSeconds{reverseDuration};
    reversing = false;
}

KELO_REGISTER_TYPE(RollerMotor);

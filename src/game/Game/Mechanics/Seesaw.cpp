/*
 * Nudges the plank once at the start, then holds its rotation within maxAngle on either side of
 * zero if clamping is on.
 */
#include "Game/Mechanics/Seesaw.h"
#include "Engine/Core/Random.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "ZelmLib/Utils/PrimitiveExtensions.h"
#include <cmath>

using namespace Engine;

void Seesaw::Reflect(Archive& ar) {
    ar("rb", rb);
    ar("clampAngle", clampAngle);
    ar("maxAngle", maxAngle);
    ar("returnForce", returnForce);
    ar("randomTorque", randomTorque);
}

void Seesaw::OnFirstFrame() {
    // A small random nudge so no two seesaws rest alike.
    if (!rb) return;
    float torque = ZelmLib::PrimitiveExtensions::RandomizeSign(Random::Value() * randomTorque);
    rb->AddTorque(torque, ForceMode2D::Impulse);
}

void Seesaw::OnPhysicsStep() {
    if (!clampAngle || !rb) return;
    float rotation = rb->Rotation();
    // A plank exactly at the limit is left alone. With a limit of 30, a rotation of 34 is set to
    // 30, loses its spin and gets a torque of -returnForce.
    if (std::fabs(rotation) <= maxAngle) return;
    rb->SetAngularVelocity(0);
    rb->SetRotation(rotation > 0 ? maxAngle : -maxAngle);
    rb->AddTorque(rotation >= 0 ? -returnForce : returnForce);
}

KELO_REGISTER_TYPE(Seesaw);

/*
 * Speeds up a Rotate component once proceed has been raised: Trigger sets a flag, and from then on
 * each physics step multiplies the rotation vector.
 */
#include "Home/RotateAccelerator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Home::RotateAccelerator, "RotateAccelerator").Op("Trigger", &Home::RotateAccelerator::Trigger);

namespace Home {

void RotateAccelerator::Reflect(Engine::Archive& ar) {
    ar("proceed", proceed);
    ar("rotate", rotate);
    ar("speedMultiplier", speedMultiplier);
}

void RotateAccelerator::OnCreate() {
    // A Rotate assigned in the data wins; otherwise the one on this object is used.
    if (!rotate) rotate.Reset(gameObject().GetComponent<ZelmLib::Motion::Rotate>());
}

void RotateAccelerator::OnEnable() {
    if (proceed) proceed->RegisterAction(this, "RotateAccelerator.Trigger", [this] { Trigger(); });
}

void RotateAccelerator::OnDisable() {
    if (proceed) proceed->UnregisterAction(this, "RotateAccelerator.Trigger");
}

void RotateAccelerator::OnPhysicsStep() {
    // Growth compounds per step: at the default 1.001 the speed is about 2.72 times the start
    // after 1000 steps. Nothing here clears active again.
    if (active && rotate) rotate->rotationVector = rotate->rotationVector * speedMultiplier;
}

} // namespace Home

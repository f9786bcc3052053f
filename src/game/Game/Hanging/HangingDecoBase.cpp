/*
 * Turns contact with the blower's airstream into torque on a hinged body. The physics trigger
 * callback asks TorqueFrom for a value and adds it to the body when it is not zero.
 */
#include "Game/Hanging/HangingDecoBase.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Hanging/PhysicsLayerField.h"
#include "Game/Player/PlayerBlower.h"
#include <cmath>

using namespace Engine;

void HangingDecoBase::Reflect(Archive& ar) {
    ar("bodyRigidBody", bodyRigidBody);
    ReflectPhysicsLayer(ar, "airstreamLayer", airstreamLayer);
    ar("torqueForce", torqueForce);
}

// With torqueForce 3, a stream 1.5 units to the right gives t = 0.5 and sign -1, so -1.5; from 3
// units on, t stays at 1. Equal x counts as left and gives a positive torque.
float HangingDecoBase::TorqueFrom(const Collider2D& other) const {
    if (!PlayerBlower::Blowing() || other.gameObject().Layer() != airstreamLayer) return 0;
    Vec3 own = transform().Position();
    Vec3 at = other.transform().Position();
    float dx = at.x - own.x, dy = at.y - own.y, dz = at.z - own.z;
    // Stronger the farther the stream's source: the stream has spread and meets more of the body.
    float t = Mathf::Clamp01(std::sqrt(dx * dx + dy * dy + dz * dz) / 3.f);
    float sign = at.x > own.x ? -1.f : 1.f;
    return t * sign * torqueForce;
}

void HangingDecoBase::OnTriggerStay(Collider2D& other) {
    if (!bodyRigidBody) return;
    float torque = TorqueFrom(other);
    if (torque != 0) bodyRigidBody->AddTorque(torque);
}

KELO_REGISTER_TYPE(HangingDecoBase);

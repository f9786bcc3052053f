/*
 * Exposes a Box2D revolute joint as a component that speaks degrees. Registration and Rebuild pass
 * through the physics world, which sets joint_; while it is null the joint reads as angle and
 * speed 0.
 */
#include "Engine/Physics2D/HingeJoint2D.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/PhysicsWorld2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <box2d/box2d.h>

namespace Engine {

KELO_REGISTER_TYPE(HingeJoint2D).Op("Apply", &HingeJoint2D::Apply);

float HingeJoint2D::JointAngle() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * Mathf::Rad2Deg : 0.f;
}

float HingeJoint2D::JointSpeed() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointSpeed() * Mathf::Rad2Deg : 0.f;
}

void HingeJoint2D::Apply() {
    // Clearing this makes the next creation take the anchor and the zero angle from the current
    // pose. Disabling and enabling leaves it set, so the old zero is kept.
    configured_ = false;
    if (system_ && registered_) system_->Rebuild(*this);
}

void HingeJoint2D::Reflect(Archive& ar) {
    ar("connectedBody", connectedBody);
    ar("anchor", anchor);
    ar("connectedAnchor", connectedAnchor);
    ar("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
    ar("useLimits", useLimits);
    ar("lowerAngle", lowerAngle);
    ar("upperAngle", upperAngle);
    ar("useMotor", useMotor);
    ar("motorSpeed", motorSpeed);
    ar("maxMotorTorque", maxMotorTorque);
    // Reading only stores the fields; a joint that already exists is not rebuilt here.
    ar("enableCollision", enableCollision);
}

void HingeJoint2D::OnEnable() { gameObject().world().System<PhysicsWorld2D>().Register(*this); }

void HingeJoint2D::OnDisable() {
    if (system_) system_->Unregister(*this);
}

} // namespace Engine

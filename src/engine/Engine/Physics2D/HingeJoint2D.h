#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Reflection/Archive.h"

class b2Joint;

namespace Engine {

class Rigidbody2D;
class PhysicsWorld2D;

/// Pins this object's body to the connected body, or to a world point when there is none, at the
/// anchor (local to this body). The joint angle is this body's rotation relative to the connected
/// body since the joint was made, degrees, counter-clockwise positive; limits clamp it. The motor
/// turns toward motorSpeed (deg/s) with at most maxMotorTorque. Disabling removes the joint;
/// enabling makes it again from these fields. Jointed bodies do not collide unless enableCollision.
class HingeJoint2D : public Component {
public:
    Handle<Rigidbody2D> connectedBody;
    Vec2 anchor;
    /// Local to the connected body, or a world point without one.
    Vec2 connectedAnchor;
    /// Work out connectedAnchor from anchor when the joint is made, so nothing jumps.
    bool autoConfigureConnectedAnchor = true;
    bool useLimits = false;
    float lowerAngle = 0, upperAngle = 0;
    bool useMotor = false;
    float motorSpeed = 0;
    float maxMotorTorque = 10000.f;
    bool enableCollision = false;

    /// Current joint angle and speed (0 when the joint is not in the simulation).
    float JointAngle() const;
    float JointSpeed() const;
    bool InSimulation() const { return joint_ != nullptr; }
    /// Makes the joint again from the fields above, as if new: the connected anchor (when
    /// auto-configured) and the zero of the joint angle are taken from the current pose. Fields
    /// read from a scene need no call; fields changed in code take effect here.
    void Apply();

    void Reflect(Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;
    friend class PhysicsBodies2D;
    PhysicsWorld2D* system_ = nullptr;
    b2Joint* joint_ = nullptr;
    bool registered_ = false;
    bool configured_ = false;  // connectedAnchor and reference angle worked out once
    float referenceAngle_ = 0; // radians
};

} // namespace Engine

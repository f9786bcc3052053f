#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Physics2D/PhysicsMaterial2D.h"
#include "Engine/Reflection/Archive.h"
#include <cstdint>

class b2Body;

namespace Engine {

class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
/// Force: continuous, scaled by the step (N). Impulse: an instant change of momentum (N·s).
enum class ForceMode2D { Force = 0, Impulse = 1 };

/// A simulated body. Colliders on this object and on children without a body of their own join it.
/// Positions are world units, angles degrees, angular velocity degrees per second; forces, torques and
/// impulses pass to the simulation unchanged. Forces on kinematic and static bodies are ignored.
/// Moving the transform teleports the body at the next step; the body writes its pose back after each.
/// Disabling the component takes the body and its colliders out of the simulation.
class Rigidbody2D : public Component {
public:
    Rigidbody2D();

    RigidbodyType2D BodyType() const { return bodyType_; }
    /// Keeps the pose; the velocity too (except for static, which stops).
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

    Vec2 Position() const;
    /// Teleports body and transform.
    void SetPosition(Vec2 p);
    /// Degrees, not wrapped.
    float Rotation() const;
    void SetRotation(float degrees);
    /// Moves to the target during the next step (the velocity that gets there in one step), for
    /// kinematic bodies; the velocity set before is restored after that step.
    void MovePosition(Vec2 target);
    void MoveRotation(float degrees);

    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddRelativeForce(Vec2 localForce, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    float Mass() const;
    void SetMass(float mass);
    bool UseAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool autoMass);
    float Inertia() const;
    /// Local to the body.
    Vec2 CenterOfMass() const;
    void SetCenterOfMass(Vec2 local);
    /// Back to the centre the shapes give.
    void ResetCenterOfMass();
    Vec2 WorldCenterOfMass() const;

    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    float Drag() const { return linearDrag_; }
    void SetDrag(float d);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    bool SleepingAllowed() const { return sleepingAllowed_; }
    void SetSleepingAllowed(bool allowed);
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();
    /// Continuous collision against other dynamic bodies (fast small bodies).
    bool Bullet() const { return bullet_; }
    void SetBullet(bool bullet);
    /// Material for attached colliders that have none of their own.
    PhysicsMaterial2D* SharedMaterial() const { return material_.Get(); }
    void SetSharedMaterial(PhysicsMaterial2D* material);

    /// In the simulation now (enabled and active).
    bool Simulated() const { return body_ != nullptr; }

    void Reflect(Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;
    friend class PhysicsBodies2D;
    void ApplySettings();
    void ApplyMass();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1.f;
    bool useAutoMass_ = false;
    float linearDrag_ = 0.f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.f;
    bool freezeRotation_ = false;
    bool sleepingAllowed_ = true;
    bool bullet_ = false;
    bool customCenter_ = false;
    Vec2 centerOfMass_;
    AssetRef<PhysicsMaterial2D> material_;
    // Values set while out of the simulation, applied when the body is made.
    Vec2 pendingVelocity_;
    float pendingAngularVelocity_ = 0;

    // Simulation state, owned by PhysicsWorld2D.
    PhysicsWorld2D* system_ = nullptr;
    b2Body* body_ = nullptr;
    uint32_t syncedVersion_ = 0;
    int depth_ = 0;
    bool hasTrigger_ = false;
    bool massDirty_ = false;
    bool boundsWarned_ = false; // a pose or mass out of the physics bounds was reported
    bool moveTarget_ = false, moveRotTarget_ = false;
    Vec2 moveTo_;
    float moveRotTo_ = 0;
};

} // namespace Engine

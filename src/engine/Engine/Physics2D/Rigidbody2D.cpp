/*
 * Keeps a body's settings and passes them to a Box2D body while one exists. Enabling registers the
 * component with the physics world and disabling unregisters it; without a body, setters only
 * store their values and getters answer from those or from the transform. Calls that depend on
 * mass flush the world first, because colliders and masses may still be waiting to be built. Mass,
 * centre and inertia all go through ApplyMass, which recomputes them from the shapes each time, so
 * repeated calls do not compound.
 */
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/PhysicsBodies2D.h"
#include "Engine/Physics2D/PhysicsWorld2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>

namespace Engine {

KELO_REGISTER_TYPE(Rigidbody2D)
    .Op("WakeUp", &Rigidbody2D::WakeUp)
    .Op("Sleep", &Rigidbody2D::Sleep)
    .Op("SetGravityScale", &Rigidbody2D::SetGravityScale)
    .Op("SetFreezeRotation", &Rigidbody2D::SetFreezeRotation);

namespace {
b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
Vec2 V(b2Vec2 v) { return {v.x, v.y}; }
} // namespace

Rigidbody2D::Rigidbody2D() {
    // Bodies exist before the scripts of their object run their own enable hooks.
    SetExecutionOrder(-10000);
}

void Rigidbody2D::OnEnable() { gameObject().world().System<PhysicsWorld2D>().Register(*this); }

// The system pointer is null when the component was never registered, and then there is nothing to
// undo.
void Rigidbody2D::OnDisable() {
    if (system_) system_->Unregister(*this);
}

void Rigidbody2D::ApplySettings() {
    if (!body_) return;
    body_->SetGravityScale(gravityScale_);
    body_->SetLinearDamping(linearDrag_);
    body_->SetAngularDamping(angularDrag_);
    // Changing this flag makes Box2D recompute the mass from the fixtures, which drops a custom
    // mass or centre. ApplyMass must therefore run after this method, as in Reflect.
    body_->SetFixedRotation(freezeRotation_);
    body_->SetBullet(bullet_);
    // hasTrigger_ overrides the user's setting and stops the body falling asleep by itself;
    // SetSleepingAllowed applies the same rule.
    body_->SetSleepingAllowed(sleepingAllowed_ && !hasTrigger_);
}

void Rigidbody2D::ApplyMass() {
    if (!body_) return;
    // Starts from the values the shapes give, so the scaling below never builds on an earlier
    // custom mass.
    body_->ResetMassData();
    // Static and kinematic bodies have no mass in Box2D, so the custom values apply to dynamic
    // bodies alone.
    if (body_->GetType() != b2_dynamicBody) return;
    b2MassData md;
    body_->GetMassData(&md);
    // Box2D's inertia is about the body origin; scale the part about the centre with the mass.
    float central = md.I - md.mass * b2Dot(md.center, md.center);
    if (!useAutoMass_) {
        // Box2D replaces a mass of zero or less with 1 kg; the floor keeps such a setting tiny
        // instead.
        float m = std::max(mass_, 1e-4f);
        // Inertia grows in proportion to mass. If the shapes give mass 2 and central inertia 0.5,
        // a mass of 6 gives 0.5 * 3 = 1.5.
        central = md.mass > 0 ? central * (m / md.mass) : 0.f;
        md.mass = m;
    }
    if (customCenter_) md.center = B(centerOfMass_);
    // Moves the inertia back to the body origin, as SetMassData expects: central 1.5 with mass 6
    // and centre (1, 0) becomes 1.5 + 6 = 7.5. A central value of nearly zero, as with fixed
    // rotation, becomes exactly 0, so the check below accepts it.
    md.I = central > 1e-9f ? central + md.mass * b2Dot(md.center, md.center) : 0.f;
    // Box2D asserts a finite mass and a positive central inertia; a mass or centre that would break
    // either (an endless mass, a centre far off the body) is not applied.
    bool valid = std::isfinite(md.mass) && std::isfinite(md.I) && std::isfinite(md.center.x) &&
                 std::isfinite(md.center.y) && (md.I <= 0 || md.I - md.mass * b2Dot(md.center, md.center) > 0);
    if (!valid) {
        // Warns once while the flag is set, since every mass or centre change comes through here.
        if (!boundsWarned_)
            Log::Warning(
                gameObject().Name() +
                ": Rigidbody2D: the mass or centre of mass is outside the physics bounds; the computed mass is kept");
        boundsWarned_ = true;
        return;
    }
    body_->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (system_ && body_) {
        // Any teleport of the transform lands first, so the switch keeps the body where it is seen.
        system_->SyncTransforms();
        system_->BodyTypeChanged(*this);
    }
}

Vec2 Rigidbody2D::Position() const {
    // The body wins over the transform while it exists, so a transform moved since the last sync
    // is not reflected here.
    if (body_) return V(body_->GetPosition());
    Vec3 p = transform().Position();
    return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vec2 p) {
    Vec3 tp = transform().Position();
    transform().SetPosition({p.x, p.y, tp.z});
    // Out of bounds, the body is left where it is; the next sync reports the move and ignores it.
    if (body_ && PhysicsBodies2D::PoseInBounds(p, 0.f)) {
        // SetTransform does not wake a sleeping body, hence the explicit wake below.
        body_->SetTransform(B(p), body_->GetAngle());
        if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
        // Marks this transform change as already applied to the body, so the next sync does not
        // take it for another teleport.
        syncedVersion_ = transform().Version();
    }
}

float Rigidbody2D::Rotation() const {
    // The body's angle is not wrapped: after SetRotation(450) this gives about 450, not 90.
    if (body_) return body_->GetAngle() * Mathf::Rad2Deg;
    return transform().EulerAngles().z;
}

void Rigidbody2D::SetRotation(float degrees) {
    Vec3 e = transform().EulerAngles();
    transform().SetRotation(Quaternion::Euler(e.x, e.y, degrees));
    if (body_ && PhysicsBodies2D::PoseInBounds({}, degrees)) {
        body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad);
        if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
        syncedVersion_ = transform().Version();
    }
}

// Only records the target for the next step; a later call before that step replaces it. Rotation
// has its own flag, so either can be set alone.
void Rigidbody2D::MovePosition(Vec2 target) {
    moveTarget_ = true;
    moveTo_ = target;
}

void Rigidbody2D::MoveRotation(float degrees) {
    moveRotTarget_ = true;
    moveRotTo_ = degrees;
}

Vec2 Rigidbody2D::Velocity() const { return body_ ? V(body_->GetLinearVelocity()) : pendingVelocity_; }

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (body_)
        body_->SetLinearVelocity(B(v));
    else
        pendingVelocity_ = v;
}

float Rigidbody2D::AngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (body_)
        body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
    else
        pendingAngularVelocity_ = degreesPerSecond;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    // Unlike a velocity, a force given without a body is dropped rather than kept for later.
    if (!body_) return;
    // An impulse acts now, through the mass: a body made this frame must have its mass first.
    if (mode == ForceMode2D::Impulse && system_) system_->Flush();
    if (mode == ForceMode2D::Force)
        body_->ApplyForceToCenter(B(force), true);
    else
        body_->ApplyLinearImpulseToCenter(B(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (!body_) return;
    // Both modes need this, since the torque comes from the offset between the point and the
    // centre of mass at the moment of the call.
    if (system_) system_->Flush(); // the centre of mass must be current
    if (mode == ForceMode2D::Force)
        body_->ApplyForce(B(force), B(worldPoint), true);
    else
        body_->ApplyLinearImpulse(B(force), B(worldPoint), true);
}

void Rigidbody2D::AddRelativeForce(Vec2 localForce, ForceMode2D mode) {
    if (!body_) return;
    // GetWorldVector rotates without translating: on a body turned 90 degrees, local (1, 0) pushes
    // along world (0, 1).
    AddForce(V(body_->GetWorldVector(B(localForce))), mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse && system_) system_->Flush();
    if (mode == ForceMode2D::Force)
        body_->ApplyTorque(torque, true);
    else
        body_->ApplyAngularImpulse(torque, true);
}

float Rigidbody2D::Mass() const {
    // An automatic mass comes from the shapes, so without a body there is none to report.
    if (!body_) return useAutoMass_ ? 0.f : mass_;
    if (system_) system_->Flush();
    return body_->GetMass();
}

void Rigidbody2D::SetMass(float mass) {
    mass_ = mass;
    if (body_) ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool autoMass) {
    useAutoMass_ = autoMass;
    if (body_) ApplyMass();
}

float Rigidbody2D::Inertia() const {
    if (!body_) return 0;
    if (system_) system_->Flush();
    // About the centre of mass, as Box2D keeps it internally.
    return body_->GetInertia() - body_->GetMass() * b2Dot(body_->GetLocalCenter(), body_->GetLocalCenter());
}

Vec2 Rigidbody2D::CenterOfMass() const {
    if (!body_) return customCenter_ ? centerOfMass_ : Vec2{};
    if (system_) system_->Flush();
    return V(body_->GetLocalCenter());
}

void Rigidbody2D::SetCenterOfMass(Vec2 local) {
    customCenter_ = true;
    centerOfMass_ = local;
    if (body_) {
        if (system_) system_->Flush();
        ApplyMass();
    }
}

void Rigidbody2D::ResetCenterOfMass() {
    customCenter_ = false;
    if (body_) ApplyMass();
}

Vec2 Rigidbody2D::WorldCenterOfMass() const {
    if (!body_) return Position();
    if (system_) system_->Flush();
    return V(body_->GetWorldCenter());
}

void Rigidbody2D::SetGravityScale(float s) {
    gravityScale_ = s;
    if (body_) {
        body_->SetGravityScale(s);
        // A sleeping body is not simulated and would ignore the new gravity until something else
        // woke it.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::SetDrag(float d) {
    linearDrag_ = d;
    if (body_) body_->SetLinearDamping(d);
}

void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag_ = d;
    if (body_) body_->SetAngularDamping(d);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_) {
        // When the flag changes, Box2D also zeroes the angular velocity.
        body_->SetFixedRotation(freeze);
        ApplyMass(); // Box2D resets the mass when fixed rotation changes
    }
}

void Rigidbody2D::SetSleepingAllowed(bool allowed) {
    sleepingAllowed_ = allowed;
    if (body_) body_->SetSleepingAllowed(allowed && !hasTrigger_);
}

bool Rigidbody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_ && body_->GetType() != b2_staticBody) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    // Box2D also clears the velocities and accumulated forces of a body put to sleep.
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::SetBullet(bool bullet) {
    bullet_ = bullet;
    if (body_) body_->SetBullet(bullet);
}

void Rigidbody2D::SetSharedMaterial(PhysicsMaterial2D* material) {
    material_.Set(material);
    if (!system_) return;
    // A child may belong to a nested body, so only colliders attached to this one are marked for
    // rebuilding.
    for (auto* c : gameObject().GetComponentsInChildren<Collider2D>(true))
        if (c->AttachedRigidbody() == this) system_->MarkDirty(*c);
}

void Rigidbody2D::Reflect(Archive& ar) {
    ar("bodyType", bodyType_);
    ar("mass", mass_);
    ar("useAutoMass", useAutoMass_);
    ar("drag", linearDrag_);
    ar("angularDrag", angularDrag_);
    ar("gravityScale", gravityScale_);
    ar("freezeRotation", freezeRotation_);
    ar("sleepingAllowed", sleepingAllowed_);
    ar("bullet", bullet_);
    ar("useCustomCenterOfMass", customCenter_);
    ar("centerOfMass", centerOfMass_);
    ar("material", material_);
    if (ar.Reading() && body_) {
        // The archive has already overwritten bodyType_, so SetBodyType would see no difference
        // and return early; the world is told directly.
        system_->BodyTypeChanged(*this);
        ApplySettings();
        ApplyMass();
    }
}

} // namespace Engine

/*
 * Connects a Box2D world to the engine's components, with bodies, contacts and queries each
 * handled by a helper inside Impl. FixedStep is the main path: moved transforms go into Box2D, the
 * step runs while callbacks record contacts, the new poses are written back, and only then do
 * contact events reach the components. Registration sets a component's system_ pointer, which
 * later decides whether its destruction or layer change concerns this world. Most other methods
 * just forward to a helper.
 */
#include "Engine/Physics2D/PhysicsWorld2D.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/HingeJoint2D.h"
#include "Engine/Physics2D/PhysicsBodies2D.h"
#include "Engine/Physics2D/PhysicsContacts2D.h"
#include "Engine/Physics2D/PhysicsQueries2D.h"
#include "Engine/Physics2D/PhysicsSettings2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include <box2d/box2d.h>
#include <vector>

namespace Engine {

namespace {
Vec2 V(b2Vec2 v) { return {v.x, v.y}; }
b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
} // namespace

// The Box2D world and its listener: Box2D's callbacks go to the contact pairs, which only record.
struct PhysicsWorld2D::Impl : public b2ContactListener, public b2ContactFilter {
    // Must stay ahead of the helpers: bodies and queries are constructed from it, and reverse
    // destruction order lets it outlive them.
    b2World b2;
    PhysicsBodies2D bodies;
    PhysicsContacts2D contacts;
    PhysicsQueries2D queries;
    int steps = 0;
    PhysicsDebugDraw debug;

    // Gravity is read once here. Later changes to the settings do not reach this world; SetGravity
    // does.
    Impl() : b2(B(PhysicsSettings2D::Get().gravity)), bodies(b2), queries(b2, bodies) {
        b2.SetContactListener(this);
        b2.SetContactFilter(this);
    }

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override { return contacts.ShouldCollide(fa, fb); }
    void BeginContact(b2Contact* c) override { contacts.BeginContact(c); }
    void EndContact(b2Contact* c) override { contacts.EndContact(c); }
};

PhysicsWorld2D::PhysicsWorld2D(World&) : impl_(std::make_unique<Impl>()) {}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Components that outlive the system (never, in a normal teardown) must not point into it.
    impl_->bodies.ReleaseAll();
    // Impl is the listener, and its contacts member is destroyed before b2, so Box2D must not call
    // back during teardown.
    impl_->b2.SetContactListener(nullptr);
}

b2World& PhysicsWorld2D::Box2D() { return impl_->b2; }
Vec2 PhysicsWorld2D::Gravity() const { return V(impl_->b2.GetGravity()); }
void PhysicsWorld2D::SetGravity(Vec2 g) {
    impl_->b2.SetGravity(B(g));
    // Box2D applies no gravity to sleeping bodies, so a resting one would not notice the change.
    for (b2Body* b = impl_->b2.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}
int PhysicsWorld2D::StepCount() const { return impl_->steps; }
PhysicsDebugDraw& PhysicsWorld2D::DebugDraw() { return impl_->debug; }
int PhysicsWorld2D::TouchingPairCount() const { return impl_->contacts.TouchingPairCount(); }
int PhysicsWorld2D::SimulatedBodyCount() const { return impl_->b2.GetBodyCount() - 1; } // less the anchor

void PhysicsWorld2D::RefilterAll() {
    for (b2Body* b = impl_->b2.GetBodyList(); b; b = b->GetNext()) {
        // Refilter only marks things for another look; the pairs are decided again in the next
        // step. Waking the non-static bodies makes that step simulate them under the new rules.
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
    }
}

void PhysicsWorld2D::Flush() { impl_->bodies.Flush(); }
void PhysicsWorld2D::SyncTransforms() { impl_->bodies.SyncTransforms(); }
void PhysicsWorld2D::MarkDirty(Collider2D& c) { impl_->bodies.MarkDirty(c); }

void PhysicsWorld2D::FixedStep() {
    Impl& m = *impl_;
    // Stepping again means any clearing is over, so pairs of destroyed colliders send their end
    // events once more.
    m.contacts.SetClearing(false);
    m.bodies.SyncTransforms();
    float dt = Time::FixedDeltaTime();
    // Kinematic move-to: the velocity that reaches the target in this step.
    struct Saved {
        Rigidbody2D* rb;
        b2Vec2 v;
        float w;
        bool lin, ang;
    };
    // Remembers the velocities that the moves replace, so that they can be put back after the
    // step.
    std::vector<Saved> moved;
    for (auto* rb : m.bodies.Bodies()) {
        if (!rb->moveTarget_ && !rb->moveRotTarget_) continue;
        b2Body* b = rb->body_;
        Saved s{rb, b->GetLinearVelocity(), b->GetAngularVelocity(), rb->moveTarget_, rb->moveRotTarget_};
        // A move target out of bounds is dropped: the velocity that reaches it would carry the body out.
        bool linOut = rb->moveTarget_ && !PhysicsBodies2D::PoseInBounds(rb->moveTo_, 0.f);
        // Position and angle are judged separately, each with a zero for the other, so one bad
        // target does not cancel the other move.
        bool angOut = rb->moveRotTarget_ && !PhysicsBodies2D::PoseInBounds({}, rb->moveRotTo_);
        if (linOut || angOut) {
            if (!rb->boundsWarned_)
                Log::Warning(rb->gameObject().Name() +
                             ": Rigidbody2D: a move target is outside the physics bounds; the move is ignored");
            rb->boundsWarned_ = true;
            // The flag is cleared on the body and in the saved copy, so no velocity is set now and
            // none is restored later.
            if (linOut) s.lin = rb->moveTarget_ = false;
            if (angOut) s.ang = rb->moveRotTarget_ = false;
        }
        // From x = 1 to a target of 1.5 with dt = 0.02, the velocity is 25 units per second.
        if (rb->moveTarget_) b->SetLinearVelocity((1.f / dt) * (B(rb->moveTo_) - b->GetPosition()));
        // The target is in degrees and Box2D's angle in radians. The difference is not wrapped:
        // going from 350 to 10 degrees turns back by 340, not forward by 20.
        if (rb->moveRotTarget_) b->SetAngularVelocity((rb->moveRotTo_ * Mathf::Deg2Rad - b->GetAngle()) / dt);
        // A move target lasts for one step; the saved lin and ang flags still tell which
        // velocities to restore.
        rb->moveTarget_ = rb->moveRotTarget_ = false;
        moved.push_back(s);
    }
    const auto& st = PhysicsSettings2D::Get();
    m.b2.Step(dt, st.velocityIterations, st.positionIterations);
    ++m.steps;
    for (auto& s : moved) {
        if (!s.rb->Alive() || !s.rb->body_) continue;
        // Without this the body would fly on at the move velocity. It also discards whatever the
        // step did to that velocity, such as a bounce.
        if (s.lin) s.rb->body_->SetLinearVelocity(s.v);
        if (s.ang) s.rb->body_->SetAngularVelocity(s.w);
    }
    // Poses are written back before the events go out, so handlers see where the step left things.
    // They run after Step has returned, when Box2D accepts changes to the world again.
    m.bodies.WriteBack();
    m.contacts.DeliverContacts();
}

void PhysicsWorld2D::LateFrame() {
    // Switching the overlay off empties the list at the next late frame, so stale lines do not
    // linger.
    if (PhysicsDebugDraw::Enabled())
        impl_->debug.Collect(*this);
    else if (!impl_->debug.Lines().empty())
        impl_->debug.Clear();
}

// The system_ test skips components that do not belong to this world. Each branch takes the
// component out of the simulation before clearing the pointer.
void PhysicsWorld2D::OnComponentDestroyed(Component& comp) {
    if (auto* c = dynamic_cast<Collider2D*>(&comp)) {
        if (c->system_ != this) return;
        if (c->registered_) Unregister(*c);
        // Runs even if the collider was already unregistered, because a pair that has begun may
        // still owe the other side an end event.
        impl_->contacts.EndPairsOf(*c);
        c->system_ = nullptr;
    } else if (auto* rb = dynamic_cast<Rigidbody2D*>(&comp)) {
        if (rb->system_ != this) return;
        if (rb->body_) Unregister(*rb);
        rb->system_ = nullptr;
    } else if (auto* j = dynamic_cast<HingeJoint2D*>(&comp)) {
        if (j->system_ != this) return;
        Unregister(*j);
        j->system_ = nullptr;
    }
}

void PhysicsWorld2D::OnObjectLayerChanged(GameObject& go) {
    // Box2D drops the pairs that no longer meet at the next step (end events follow it) and finds
    // the ones that now do.
    for (auto* c : go.GetComponents<Collider2D>())
        if (c->system_ == this) impl_->bodies.Refilter(*c);
}

// Stays in force until the next FixedStep switches it off.
void PhysicsWorld2D::OnWorldClear() { impl_->contacts.SetClearing(true); }

// ---- Registration ------------------------------------------------------------------------------

void PhysicsWorld2D::Register(Rigidbody2D& rb) {
    rb.system_ = this;
    impl_->bodies.Register(rb);
}
void PhysicsWorld2D::Unregister(Rigidbody2D& rb) { impl_->bodies.Unregister(rb); }
void PhysicsWorld2D::BodyTypeChanged(Rigidbody2D& rb) { impl_->bodies.BodyTypeChanged(rb); }

void PhysicsWorld2D::Register(Collider2D& c) {
    c.system_ = this;
    impl_->bodies.Register(c);
}
void PhysicsWorld2D::Unregister(Collider2D& c) { impl_->bodies.Unregister(c); }

void PhysicsWorld2D::Register(HingeJoint2D& j) {
    j.system_ = this;
    impl_->bodies.Register(j);
}
void PhysicsWorld2D::Unregister(HingeJoint2D& j) { impl_->bodies.Unregister(j); }
void PhysicsWorld2D::Rebuild(HingeJoint2D& j) { impl_->bodies.Rebuild(j); }

// ---- Contacts and queries ----------------------------------------------------------------------

bool PhysicsWorld2D::IsTouching(const Collider2D& a, const Collider2D& b) const {
    // Reads the recorded pairs without syncing transforms, so a collider moved since the last step
    // still shows its earlier contacts.
    return impl_->contacts.IsTouching(a, b);
}

std::vector<Collider2D*> PhysicsWorld2D::TouchingColliders(const Collider2D& c) const {
    return impl_->contacts.TouchingColliders(c);
}

// This and the queries below are not const: syncing transforms first can change the simulation's
// bodies.
std::vector<Collider2D*> PhysicsWorld2D::OverlapCircle(Vec2 center, float radius, uint32_t mask, bool firstOnly) {
    return impl_->queries.OverlapCircle(center, radius, mask, firstOnly);
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapPoint(Vec2 point, uint32_t mask, bool firstOnly) {
    return impl_->queries.OverlapPoint(point, mask, firstOnly);
}

std::vector<RaycastHit2D> PhysicsWorld2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask,
                                                  bool all) {
    return impl_->queries.Raycast(origin, direction, distance, mask, all);
}

RaycastHit2D PhysicsWorld2D::RayIntersection(Vec3 origin, Vec3 direction, float distance, uint32_t mask) {
    return impl_->queries.RayIntersection(origin, direction, distance, mask);
}

} // namespace Engine

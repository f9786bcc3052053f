/*
 * Keeps Box2D bodies, fixtures and revolute joints in step with their components. Colliders and
 * masses are marked dirty and then rebuilt in batches by Flush, which works in the order
 * colliders, masses, joints because each stage relies on the one before. SyncTransforms carries
 * moved transforms into Box2D, and WriteBack carries simulated poses the other way. Both compare a
 * transform's version with the one last synced, so physics' own writes are not mistaken for moves
 * made by others.
 */
#include "Engine/Physics2D/PhysicsBodies2D.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/FixtureCollector.h"
#include "Engine/Physics2D/HingeJoint2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>

namespace Engine {

namespace {

// Floor for circle radii in body space, so a collider scaled to zero still has a shape.
constexpr float kMinRadius = 1e-4f;
// Box2D welds polygon corners closer than half a linear slop; we weld a little more eagerly so its
// own fallback (a unit box) can never trigger.
constexpr float kWeldDistance = 0.6f * b2_linearSlop;
// Largest change in any one affine entry that does not cause a rebuild.
constexpr float kPoseEpsilon = 1e-4f;

// Box2D asserts on non-finite values and loses its float precision far from the origin; every pose and
// shape is checked against these before it is handed over (docs/physics.md).
constexpr float kMaxCoordinate = 1e5f; // a body's position, and a shape's distance from its body
constexpr float kMaxSize = 1e4f;       // a shape's extent
constexpr float kMaxAngle = 1e7f;      // degrees; beyond this a float turn has no precision left
// A shape far from its body's centre leaves a central inertia below float precision (Box2D asserts
// it is positive); a shape whose share is smaller than this is refused.
constexpr double kMinInertiaShare = 1e-5;

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool InBounds(Vec2 v, float bound) { return Finite(v) && std::fabs(v.x) <= bound && std::fabs(v.y) <= bound; }

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

Vec2 V(b2Vec2 v) { return {v.x, v.y}; }
b2Vec2 B(Vec2 v) { return {v.x, v.y}; }

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum, positive for a counter-clockwise outline: the unit square from (0, 0) gives
// crosses 0, 1, 1, 0 and so area 1. An empty outline gives 0, as the loop with its modulo never
// runs.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

// Compares the direction of the turn at every corner; one turn against the others means concave.
// Either winding passes, so mirrored outlines need no special case.
bool IsConvex(const std::vector<Vec2>& p) {
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        float c = Cross(p[(i + 1) % p.size()] - p[i], p[(i + 2) % p.size()] - p[(i + 1) % p.size()]);
        // A nearly straight corner has no reliable turn direction, so it has no vote.
        if (std::fabs(c) < 1e-9f) continue;
        int s = c > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    return true;
}

// Ear clipping for the rare concave or many-cornered outline.
std::vector<std::vector<Vec2>> Triangulate(std::vector<Vec2> p) {
    std::vector<std::vector<Vec2>> out;
    // The corner and inside tests below assume counter-clockwise order, which a negative scale
    // reverses.
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    auto inside = [](Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
        // A point on the triangle's border counts as inside, so an ear that another corner merely
        // touches is refused.
        return Cross(b - a, q - a) >= 0 && Cross(c - b, q - b) >= 0 && Cross(a - c, q - c) >= 0;
    };
    int guard = static_cast<int>(p.size() * p.size()) + 8;
    while (p.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < p.size(); ++i) {
            Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            // A reflex or straight corner cannot be an ear.
            if (Cross(b - a, c - b) <= 0) continue;
            bool ear = true;
            for (size_t k = 0; k < p.size() && ear; ++k) {
                Vec2 q = p[k];
                // Compared by value, so another corner at the same position does not block the
                // ear.
                if (q == a || q == b || q == c) continue;
                if (inside(q, a, b, c)) ear = false;
            }
            if (!ear) continue;
            out.push_back({a, b, c});
            p.erase(p.begin() + static_cast<long>(i));
            clipped = true;
            // Erasing shifted the indices, so the search starts over. Each round removes one
            // corner: a simple outline of 6 corners yields 4 triangles.
            break;
        }
        if (!clipped) break; // self-intersecting outline: keep what we have
    }
    if (p.size() == 3) out.push_back(p);
    return out;
}

// The part of a transform that 2D physics uses. Depth and tilt about x and y are left out, so
// writing a pose back has to preserve them separately.
struct Pose2D {
    Vec2 p;
    float deg = 0;
};

Pose2D PoseOf(const Transform& t) {
    Vec3 p = t.Position();
    return {{p.x, p.y}, t.EulerAngles().z};
}

// Number of ancestors, 0 for a root. SortBodies uses it to handle parents before children.
int DepthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
}

bool PoseFits(const Pose2D& pose) { return PhysicsBodies2D::PoseInBounds(pose.p, pose.deg); }

std::string PoseText(const Pose2D& pose) {
    std::string out = "pose (";
    out += std::to_string(pose.p.x);
    out += ", ";
    out += std::to_string(pose.p.y);
    out += ", ";
    out += std::to_string(pose.deg);
    out += " deg)";
    return out;
}

/// Warns once per component, so an object stuck out of bounds does not fill the log.
template <class T> void WarnOnce(T& component, bool& warned, const char* type, const std::string& what) {
    // One flag serves every kind of warning on the component, so after a pose warning a later
    // shape warning stays silent.
    if (warned) return;
    warned = true;
    std::string text = component.gameObject().Name();
    text += ": ";
    text += type;
    text += ": ";
    text += what;
    Log::Warning(text);
}

/// Whether the body would keep a positive central inertia with this shape added (Box2D's mass reset
/// asserts it), worked out in double from the fixtures it has.
bool InertiaStaysPositive(const b2Body& body, const b2Shape& shape, float density) {
    // A shape without density adds no mass and cannot upset the balance.
    if (density <= 0) return true;
    double mass = 0, cx = 0, cy = 0, inertia = 0;
    auto add = [&](const b2Shape& s, float d) {
        if (d <= 0) return;
        b2MassData md;
        s.ComputeMass(&md, d);
        mass += md.mass;
        cx += static_cast<double>(md.mass) * md.center.x;
        cy += static_cast<double>(md.mass) * md.center.y;
        inertia += md.I;
    };
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) add(*f->GetShape(), f->GetDensity());
    add(shape, density);
    // Edges have no mass; with no mass or inertia in total there is nothing to check.
    if (!(mass > 0) || !(inertia > 0)) return true;
    cx /= mass;
    cy /= mass;
    // Parallel axis theorem: Box2D gives inertia about the body's origin, and this moves it to the
    // centre of mass. A circle of mass 1 and radius 0.1 at distance 100 has about 10000.005 there
    // but only 0.005 about its centre. That is below the required share of 0.1, so it is refused.
    double central = inertia - mass * (cx * cx + cy * cy);
    return std::isfinite(central) && central > kMinInertiaShare * inertia;
}

// The search starts at the collider's own object, so the nearest body wins over one further up.
// The result may have no Box2D body yet; users must check body_.
Rigidbody2D* FindBody(Collider2D& c) {
    for (Transform* t = &c.transform(); t; t = t->Parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody2D>()) return rb;
    return nullptr;
}

// Wakes the non-static bodies in contact with this body, or only those touching one fixture when
// it is given. It must run while the contacts still exist, so before the fixture or body is
// destroyed or moved away.
void WakeTouching(b2Body* body, b2Fixture* only) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        if (only && c->GetFixtureA() != only && c->GetFixtureB() != only) continue;
        if (e->other->GetType() != b2_staticBody) e->other->SetAwake(true);
    }
}

// Local collider space -> host body frame, from three mapped points (handles scale, flips and
// rotations of any ancestor).
void AffineOf(const Collider2D& c, const b2Transform& host, float out[6]) {
    const Transform& t = c.transform();
    Vec3 o3 = t.TransformPoint({0, 0, 0});
    Vec3 x3 = t.TransformPoint({1, 0, 0});
    Vec3 y3 = t.TransformPoint({0, 1, 0});
    b2Vec2 o = b2MulT(host, b2Vec2(o3.x, o3.y));
    // Axis vectors are directions, so they take only the inverse rotation; the origin above takes
    // the full inverse transform.
    b2Vec2 ex = b2MulT(host.q, b2Vec2(x3.x - o3.x, x3.y - o3.y));
    b2Vec2 ey = b2MulT(host.q, b2Vec2(y3.x - o3.x, y3.y - o3.y));
    out[0] = ex.x;
    out[1] = ex.y;
    out[2] = ey.x;
    out[3] = ey.y;
    out[4] = o.x;
    // A point maps to (out[4], out[5]) + x * (out[0], out[1]) + y * (out[2], out[3]). A collider
    // at (3, 0) with scale 2 under an unrotated body at (1, 0) gives 2, 0, 0, 2, 2, 0.
    out[5] = o.y;
}

bool AffineNear(const float a[6], const float b[6]) {
    for (int i = 0; i < 6; ++i)
        if (!(std::fabs(a[i] - b[i]) <= kPoseEpsilon)) return false; // a NaN is never near
    return true;
}

} // namespace

bool PhysicsBodies2D::PoseInBounds(Vec2 p, float deg) {
    return InBounds(p, kMaxCoordinate) && std::isfinite(deg) && std::fabs(deg) <= kMaxAngle;
}

PhysicsBodies2D::PhysicsBodies2D(b2World& b2) : b2_(b2) {
    // A default body definition is static at the origin, so its local points equal world points.
    // Hinges with no connected body attach to it.
    b2BodyDef gd;
    ground_ = b2_.CreateBody(&gd);
}

// ---- Registration ------------------------------------------------------------------------------

void PhysicsBodies2D::Register(Rigidbody2D& rb) {
    if (rb.body_) return;
    if (Pose2D pose = PoseOf(rb.transform()); !PoseFits(pose)) {
        WarnOnce(rb, rb.boundsWarned_, "Rigidbody2D",
                 PoseText(pose) + " is outside the physics bounds; the body is left out");
        return;
    }
    // Only bodies that got a Box2D body enter bodies_; SyncBodies and WriteBack use body_ without
    // a null check and rely on this.
    CreateBody(rb);
    bodies_.push_back(&rb);
    bodiesSorted_ = false;
    // Colliders below now belong to this body (or wait for it).
    for (auto* c : rb.gameObject().GetComponentsInChildren<Collider2D>(true))
        if (c->registered_) MarkDirty(*c);
    // Hinges that could not be made for want of this body get another try in the next Flush.
    jointsDirty_ = true;
}

void PhysicsBodies2D::Unregister(Rigidbody2D& rb) {
    if (!rb.body_) return;
    // Box2D deletes a body's joints and fixtures along with it, so joints and colliders must let
    // go of their pointers first.
    DestroyJointsOn(rb.body_);
    for (auto* c : colliders_)
        if (c->host_ == rb.body_) {
            DestroyFixtures(*c);
            // At the next Flush the collider looks for its body again, or waits without fixtures
            // if that body is not simulated.
            MarkDirty(*c);
        }
    WakeTouching(rb.body_, nullptr);
    b2_.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    rb.massDirty_ = false;
    rb.pendingVelocity_ = {};
    rb.pendingAngularVelocity_ = 0;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
}

void PhysicsBodies2D::BodyTypeChanged(Rigidbody2D& rb) {
    if (!rb.body_) return;
    b2BodyType t = rb.bodyType_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                   : rb.bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                : b2_staticBody;
    if (rb.body_->GetType() == t) return;
    // Changing the type drops the body's contacts, so what rests on it has to be woken beforehand.
    if (t == b2_staticBody) WakeTouching(rb.body_, nullptr);
    rb.body_->SetType(t);
    // SetType makes Box2D recompute the mass from the fixtures, so the component's own mass
    // settings are applied again.
    ApplyMassAndSleep(rb);
    if (t != b2_staticBody) rb.body_->SetAwake(true);
}

void PhysicsBodies2D::Register(Collider2D& c) {
    // The id is given at the first registration and kept when the collider is disabled and enabled
    // again; 0 means none yet.
    if (c.physicsId_ == 0) c.physicsId_ = nextColliderId_++;
    if (c.registered_) return;
    c.registered_ = true;
    colliders_.push_back(&c);
    MarkDirty(c);
}

void PhysicsBodies2D::Unregister(Collider2D& c) {
    if (!c.registered_) return;
    // The dirty list holds raw pointers, so a collider that leaves must not remain in it.
    RemoveFromDirty(c);
    DestroyFixtures(c);
    DestroyOwnStatic(c);
    c.registered_ = false;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
}

void PhysicsBodies2D::Register(HingeJoint2D& j) {
    if (j.registered_) return;
    j.registered_ = true;
    joints_.push_back(&j);
    Flush(); // bodies' colliders first, so masses are right when the joint is made
    CreateJoint(j);
}

void PhysicsBodies2D::Unregister(HingeJoint2D& j) {
    DestroyJoint(j);
    j.registered_ = false;
    joints_.erase(std::remove(joints_.begin(), joints_.end(), &j), joints_.end());
}

void PhysicsBodies2D::Rebuild(HingeJoint2D& j) {
    // Without a joint this does nothing, so Rebuild also serves a hinge whose earlier creation
    // failed.
    DestroyJoint(j);
    CreateJoint(j);
}

void PhysicsBodies2D::Refilter(Collider2D& c) {
    for (b2Fixture* f : c.fixtures_) {
        f->Refilter();
        // A static body has no sleep state of its own to change, so sleeping bodies near it are
        // woken to meet the new filter result.
        if (c.host_->GetType() == b2_staticBody) WakeOverlapping(f);
    }
    if (c.host_ && c.host_->GetType() != b2_staticBody) c.host_->SetAwake(true);
}

// Detaches the components without destroying any Box2D object. With system_ null, a collider or
// hinge disabled later does not call back into the physics world.
void PhysicsBodies2D::ReleaseAll() {
    for (auto* rb : bodies_) {
        rb->body_ = nullptr;
        rb->system_ = nullptr;
    }
    for (auto* c : colliders_) {
        c->fixtures_.clear();
        c->host_ = nullptr;
        c->ownStatic_ = nullptr;
        c->registered_ = false;
        c->system_ = nullptr;
    }
    for (auto* j : joints_) {
        j->joint_ = nullptr;
        j->registered_ = false;
        j->system_ = nullptr;
    }
}

// ---- Building ----------------------------------------------------------------------------------

void PhysicsBodies2D::DestroyFixtures(Collider2D& c) {
    if (c.host_) {
        for (b2Fixture* f : c.fixtures_) {
            // Box2D does not wake what rested on a removed fixture (a leaf on an opened lid).
            WakeTouching(c.host_, f);
            c.host_->DestroyFixture(f);
        }
        // The body lost a fixture and needs its mass worked out again. The test against host_
        // matters because the attached body may meanwhile have no Box2D body or a different one.
        if (Rigidbody2D* rb = c.attached_.Get(); rb && rb->body_ == c.host_) {
            rb->massDirty_ = true;
            anyMassDirty_ = true;
        }
    }
    c.fixtures_.clear();
    c.host_ = nullptr;
}

// Fixtures on this body die with it, so callers run DestroyFixtures first to avoid leaving stale
// pointers in fixtures_.
void PhysicsBodies2D::DestroyOwnStatic(Collider2D& c) {
    if (!c.ownStatic_) return;
    WakeTouching(c.ownStatic_, nullptr);
    b2_.DestroyBody(c.ownStatic_);
    c.ownStatic_ = nullptr;
}

// A fixture just created or moved has no contacts yet, so WakeTouching would find nobody. This
// asks the broad phase for bounding boxes instead, which can also wake bodies that are close but
// not touching.
void PhysicsBodies2D::WakeOverlapping(b2Fixture* f) {
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
        found_.clear();
        FixtureCollector collect{found_};
        b2_.QueryAABB(&collect, f->GetAABB(i));
        for (b2Fixture* o : found_)
            if (o->GetBody()->GetType() != b2_staticBody) o->GetBody()->SetAwake(true);
    }
    found_.clear();
}

void PhysicsBodies2D::AddFixture(Collider2D& c, const b2Shape& shape, const b2FixtureDef& base) {
    // Tested before creation, because CreateFixture recomputes the body's mass at once when the
    // density is positive.
    if (!InertiaStaysPositive(*c.host_, shape, base.density)) {
        WarnOnce(c, c.boundsWarned_, c.TypeName().c_str(),
                 "a shape lies too far from its body's centre for its size; the shape is left out");
        return;
    }
    b2FixtureDef fd = base;
    fd.shape = &shape;
    c.fixtures_.push_back(c.host_->CreateFixture(&fd));
}

void PhysicsBodies2D::AddPolygon(Collider2D& c, std::vector<Vec2> pts, const b2FixtureDef& fd, bool allowSplit) {
    std::vector<Vec2> welded;
    // Keeps the first of each group of near-equal corners, compared with all kept ones and not
    // just the previous one.
    for (auto p : pts) {
        bool dup = false;
        for (auto q : welded)
            if ((p - q).SqrLength() < kWeldDistance * kWeldDistance) dup = true;
        if (!dup) welded.push_back(p);
    }
    float area = std::fabs(SignedArea(welded));
    if (welded.size() < 3 || area < 1e-6f) {
        // allowSplit is false for triangles that come from a split: a sliver among them is
        // dropped, since its siblings cover the shape.
        if (!allowSplit) return;
        // Degenerate (scaled toward zero, or flat): a small circle keeps the collider in the world.
        Vec2 c0;
        for (auto p : pts) c0 += p;
        c0 = pts.empty() ? Vec2{} : c0 / static_cast<float>(pts.size());
        float r = kMinRadius;
        // The circle reaches the farthest corner: a box of size (2, 0) has corners at x -1 and 1,
        // giving centre 0 and radius 1.
        for (auto p : pts) r = std::max(r, (p - c0).Length());
        b2CircleShape cs;
        cs.m_p = B(c0);
        cs.m_radius = r;
        AddFixture(c, cs, fd);
        return;
    }
    if (welded.size() <= b2_maxPolygonVertices && IsConvex(welded)) {
        b2Vec2 v[b2_maxPolygonVertices];
        for (size_t i = 0; i < welded.size(); ++i) v[i] = B(welded[i]);
        b2PolygonShape ps;
        // Set builds the hull and its winding itself, so a clockwise outline from a mirrored
        // transform is accepted.
        ps.Set(v, static_cast<int32>(welded.size()));
        AddFixture(c, ps, fd);
        return;
    }
    if (!allowSplit) return;
    size_t before = c.fixtures_.size();
    for (auto& tri : Triangulate(welded)) AddPolygon(c, tri, fd, false);
    // If no triangle became a fixture, the empty list takes the degenerate branch, which asks for
    // a circle of kMinRadius at the body's origin.
    if (c.fixtures_.size() == before) AddPolygon(c, {}, fd, true);
}

// Rebuilds a collider from nothing: old fixtures go, the body is looked up again, and each shape
// is mapped into the host body's frame. An early return leaves the collider registered but without
// fixtures, so InSimulation is false.
void PhysicsBodies2D::BuildCollider(Collider2D& c) {
    c.dirty_ = false;
    DestroyFixtures(c);
    Rigidbody2D* rb = FindBody(c);
    c.attached_.Reset(rb);
    c.syncedVersion_ = c.transform().Version();
    if (!c.registered_ || !c.IsActiveAndEnabled()) return;
    if (rb) {
        // A collider that has come under a Rigidbody2D no longer needs the static body it had
        // alone.
        DestroyOwnStatic(c);
        if (!rb->body_) return; // body not simulated: the collider waits with it
        c.host_ = rb->body_;
    } else {
        Pose2D pose = PoseOf(c.transform());
        if (!PoseFits(pose)) {
            WarnOnce(c, c.boundsWarned_, c.TypeName().c_str(),
                     PoseText(pose) + " is outside the physics bounds; the collider is left out");
            DestroyOwnStatic(c);
            c.host_ = nullptr;
            return;
        }
        if (!c.ownStatic_) {
            b2BodyDef bd;
            bd.type = b2_staticBody;
            bd.position = B(pose.p);
            bd.angle = pose.deg * Mathf::Deg2Rad;
            c.ownStatic_ = b2_.CreateBody(&bd);
        } else {
            c.ownStatic_->SetTransform(B(pose.p), pose.deg * Mathf::Deg2Rad);
        }
        c.host_ = c.ownStatic_;
    }
    // Measured after the host has been placed, because the result is relative to the host's pose.
    // SyncTransforms compares against it to notice later changes.
    AffineOf(c, c.host_->GetTransform(), c.affine_);
    const float* m = c.affine_;
    auto map = [m](Vec2 p) { return Vec2{m[4] + m[0] * p.x + m[2] * p.y, m[5] + m[1] * p.x + m[3] * p.y}; };
    // A radius has no direction, so the longer mapped axis decides: scale (2, 3) turns radius 0.5
    // into 1.5.
    float scale = std::max(std::sqrt(m[0] * m[0] + m[1] * m[1]), std::sqrt(m[2] * m[2] + m[3] * m[3]));

    PhysicsMaterial2D* mat = c.material_.Get();
    // The collider's own material comes first, then its body's, then the defaults below.
    if (!mat && rb) mat = rb->material_.Get();
    b2FixtureDef fd;
    fd.density = std::max(c.density_, 0.f);
    fd.friction = mat ? mat->friction : 0.4f;
    fd.restitution = mat ? mat->bounciness : 0.f;
    fd.isSensor = c.isTrigger_;
    // The way back from a fixture to its collider; ColliderOf and the contact code read it.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);

    std::vector<Collider2D::Shape> shapes;
    c.GetShapes(shapes);
    // Geometry is checked in the body's frame, where Box2D gets it: finite, near the body, not huge.
    auto shapeFits = [&](const Collider2D::Shape& s) {
        std::vector<Vec2> pts;
        if (s.kind == Collider2D::Shape::Kind::Circle) {
            float r = s.radius * scale;
            if (!std::isfinite(r) || r > kMaxSize) return false;
            pts.push_back(map(s.center));
        } else {
            if (s.kind == Collider2D::Shape::Kind::Edge &&
                (!std::isfinite(s.radius * scale) || s.radius * scale > kMaxSize))
                return false;
            for (auto p : s.points) pts.push_back(map(p));
        }
        if (pts.empty()) return true;
        Vec2 lo = pts.front(), hi = pts.front();
        for (auto p : pts) {
            if (!InBounds(p, kMaxCoordinate)) return false;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return hi.x - lo.x <= kMaxSize && hi.y - lo.y <= kMaxSize;
    };
    for (auto& s : shapes) {
        if (!shapeFits(s)) {
            WarnOnce(c, c.boundsWarned_, c.TypeName().c_str(),
                     "a shape is not finite or outside the physics bounds; the shape is left out");
            // Only the offending shape is skipped; the others of the same collider are still
            // built.
            continue;
        }
        switch (s.kind) {
        case Collider2D::Shape::Kind::Circle: {
            b2CircleShape cs;
            cs.m_p = B(map(s.center));
            cs.m_radius = std::max(s.radius * scale, kMinRadius);
            AddFixture(c, cs, fd);
            break;
        }
        case Collider2D::Shape::Kind::Polygon: {
            std::vector<Vec2> pts;
            for (auto p : s.points) pts.push_back(map(p));
            AddPolygon(c, std::move(pts), fd);
            break;
        }
        case Collider2D::Shape::Kind::Edge: {
            std::vector<Vec2> pts;
            for (auto p : s.points) {
                Vec2 q = map(p);
                // Points too close to the last kept one are dropped, as Box2D cannot use a segment
                // of almost no length.
                if (pts.empty() || (q - pts.back()).SqrLength() > b2_linearSlop * b2_linearSlop) pts.push_back(q);
            }
            // Repeating the first point closes the chain, so three points give three segments.
            // With only two, closing would lay a second segment over the first.
            if (s.loop && pts.size() > 2) pts.push_back(pts.front());
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                b2EdgeShape es;
                es.SetTwoSided(B(pts[i]), B(pts[i + 1]));
                // For radius 0 the small skin that Box2D gives an edge by default stays in place.
                if (s.radius > 0) es.m_radius = s.radius * scale;
                AddFixture(c, es, fd);
            }
            break;
        }
        }
    }
    // A moving body wakes and finds its new contacts itself; around a static one the neighbours
    // must be woken instead.
    if (c.host_->GetType() != b2_staticBody)
        c.host_->SetAwake(true);
    else
        for (b2Fixture* f : c.fixtures_) WakeOverlapping(f);
    if (rb) {
        rb->massDirty_ = true;
        anyMassDirty_ = true;
    }
}

void PhysicsBodies2D::RemoveFromDirty(Collider2D& c) {
    dirtyColliders_.erase(std::remove(dirtyColliders_.begin(), dirtyColliders_.end(), &c), dirtyColliders_.end());
    c.dirty_ = false;
}

void PhysicsBodies2D::CreateBody(Rigidbody2D& rb) {
    b2BodyDef bd;
    switch (rb.bodyType_) {
    case RigidbodyType2D::Dynamic: bd.type = b2_dynamicBody; break;
    case RigidbodyType2D::Kinematic: bd.type = b2_kinematicBody; break;
    case RigidbodyType2D::Static: bd.type = b2_staticBody; break;
    }
    Pose2D pose = PoseOf(rb.transform());
    bd.position = B(pose.p);
    bd.angle = pose.deg * Mathf::Deg2Rad;
    // Velocities stored while the body did not exist are handed over here; the angular one is held
    // in degrees.
    bd.linearVelocity = B(rb.pendingVelocity_);
    bd.angularVelocity = rb.pendingAngularVelocity_ * Mathf::Deg2Rad;
    rb.body_ = b2_.CreateBody(&bd);
    // Recording the version keeps the next sync from treating the pose just used as a new move.
    rb.syncedVersion_ = rb.transform().Version();
    rb.depth_ = DepthOf(rb.transform());
    rb.ApplySettings();
    rb.massDirty_ = true;
    anyMassDirty_ = true;
}

void PhysicsBodies2D::ApplyMassAndSleep(Rigidbody2D& rb) {
    rb.massDirty_ = false;
    if (!rb.body_) return;
    // Recomputed from the fixtures present, so the body may sleep again once its last trigger is
    // gone.
    rb.hasTrigger_ = false;
    for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext())
        if (f->IsSensor()) rb.hasTrigger_ = true;
    // A body carrying a trigger never sleeps, so its trigger keeps meeting what comes by.
    rb.body_->SetSleepingAllowed(rb.sleepingAllowed_ && !rb.hasTrigger_);
    rb.ApplyMass();
}

void PhysicsBodies2D::DestroyJoint(HingeJoint2D& j) {
    if (!j.joint_) return;
    // Both bodies are read before the joint is freed, then woken so that they react to losing it.
    b2Body* a = j.joint_->GetBodyA();
    b2Body* b = j.joint_->GetBodyB();
    b2_.DestroyJoint(j.joint_);
    j.joint_ = nullptr;
    a->SetAwake(true);
    b->SetAwake(true);
}

// Makes the joint if everything it needs is present. Otherwise joint_ stays null, and a later
// Flush with jointsDirty_ set tries again; a hinge that already has its joint is left alone.
void PhysicsBodies2D::CreateJoint(HingeJoint2D& j) {
    if (j.joint_ || !j.registered_ || !j.IsActiveAndEnabled()) return;
    Rigidbody2D* own = j.gameObject().GetComponent<Rigidbody2D>();
    if (!own) {
        Log::Warning("HingeJoint2D needs a Rigidbody2D on its object: " + j.gameObject().Name());
        return;
    }
    if (!own->body_) return;
    Rigidbody2D* conn = j.connectedBody.Get();
    if (conn == own) {
        Log::Warning("HingeJoint2D is connected to its own body: " + j.gameObject().Name());
        return;
    }
    if (conn && !conn->body_) return;
    b2Body* other = conn ? conn->body_ : ground_;
    b2Vec2 worldAnchor = own->body_->GetWorldPoint(B(j.anchor));
    if (!j.configured_) {
        if (j.autoConfigureConnectedAnchor) j.connectedAnchor = V(other->GetLocalPoint(worldAnchor));
        // Makes the present pose angle zero: with this body at 30 degrees and the other at 10 the
        // reference is 20, and 30 - 10 - 20 is 0.
        j.referenceAngle_ = own->body_->GetAngle() - other->GetAngle();
        j.configured_ = true;
    }
    b2RevoluteJointDef d;
    // Box2D measures B relative to A, so this object's body must be B for counter-clockwise turns
    // to count as positive.
    d.bodyA = other;
    d.bodyB = own->body_;
    d.localAnchorA = B(j.connectedAnchor);
    d.localAnchorB = B(j.anchor);
    d.referenceAngle = j.referenceAngle_;
    d.enableLimit = j.useLimits;
    float lo = j.lowerAngle, hi = j.upperAngle;
    // Box2D needs lower <= upper. Limits of 30 and -30 act as -30 to 30, and the component's
    // fields stay as written.
    if (lo > hi) std::swap(lo, hi);
    d.lowerAngle = lo * Mathf::Deg2Rad;
    d.upperAngle = hi * Mathf::Deg2Rad;
    d.enableMotor = j.useMotor;
    d.motorSpeed = j.motorSpeed * Mathf::Deg2Rad;
    d.maxMotorTorque = j.maxMotorTorque;
    d.collideConnected = j.enableCollision;
    j.joint_ = b2_.CreateJoint(&d);
}

void PhysicsBodies2D::DestroyJointsOn(b2Body* body) {
    for (auto* j : joints_)
        if (j->joint_ && (j->joint_->GetBodyA() == body || j->joint_->GetBodyB() == body)) {
            DestroyJoint(*j);
            // The hinge remains registered, so it is made again once its bodies are back.
            jointsDirty_ = true;
        }
}

void PhysicsBodies2D::Flush() {
    if (!dirtyColliders_.empty()) {
        // A collider is placed relative to its body's pose, so a body moved since the last sync
        // (say, a template instantiated and then placed) must be where its transform is first.
        SyncBodies();
        std::vector<Collider2D*> batch;
        // Swapping first means a collider marked during the rebuild goes into a fresh list and not
        // into the one being walked.
        batch.swap(dirtyColliders_);
        for (auto* c : batch)
            if (c->dirty_) BuildCollider(*c);
    }
    if (anyMassDirty_) {
        anyMassDirty_ = false;
        for (auto* rb : bodies_)
            if (rb->massDirty_) ApplyMassAndSleep(*rb);
    }
    if (jointsDirty_) {
        jointsDirty_ = false;
        for (auto* j : joints_) CreateJoint(*j);
    }
}

// ---- Transforms --------------------------------------------------------------------------------

void PhysicsBodies2D::SortBodies() {
    if (bodiesSorted_) return;
    // Parents come first, because writing a parent's pose moves its children, whose own poses must
    // then be set after it. The stable sort keeps registration order at equal depth.
    std::stable_sort(bodies_.begin(), bodies_.end(),
                     [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->depth_ < b->depth_; });
    bodiesSorted_ = true;
}

/// Teleports every body whose transform was moved since the last sync.
void PhysicsBodies2D::SyncBodies() {
    SortBodies();
    for (auto* rb : bodies_) {
        const Transform& t = rb->transform();
        if (t.Version() == rb->syncedVersion_) continue;
        rb->syncedVersion_ = t.Version();
        Pose2D pose = PoseOf(t);
        b2Body* b = rb->body_;
        float cur = b->GetAngle() * Mathf::Rad2Deg;
        // Keep the body's unwrapped angle continuous so joint angles do not jump by turns.
        float deg = cur + Mathf::DeltaAngle(cur, pose.deg);
        b2Vec2 p = b->GetPosition();
        if (!PoseFits(pose) || !std::isfinite(deg)) {
            // The body stays where it was and takes its transform back, so its colliders stay with it.
            WarnOnce(*rb, rb->boundsWarned_, "Rigidbody2D",
                     PoseText(pose) + " is outside the physics bounds; the move is undone");
            Transform& moved = rb->transform();
            moved.SetPosition({p.x, p.y, std::isfinite(moved.Position().z) ? moved.Position().z : 0.f});
            Vec3 e = moved.EulerAngles();
            bool tilted = std::isfinite(e.x) && std::isfinite(e.y);
            // The turn about z comes from the body, while any finite tilt about x and y is kept.
            moved.SetRotation(Quaternion::Euler(tilted ? e.x : 0.f, tilted ? e.y : 0.f, cur));
            rb->syncedVersion_ = moved.Version();
            continue;
        }
        // A version also changes for reasons that leave the pose alone; without this test a body
        // would be teleported and woken for nothing.
        if (std::fabs(p.x - pose.p.x) > 1e-6f || std::fabs(p.y - pose.p.y) > 1e-6f || std::fabs(deg - cur) > 1e-4f) {
            if (b->GetType() == b2_staticBody) WakeTouching(b, nullptr);
            b->SetTransform(B(pose.p), deg * Mathf::Deg2Rad);
            if (b->GetType() != b2_staticBody) b->SetAwake(true);
        }
    }
}

void PhysicsBodies2D::SyncTransforms() {
    SyncBodies();
    // Pending builds come first, so the loop below compares colliders that have an up-to-date
    // affine.
    Flush();
    for (auto* c : colliders_) {
        if (c->dirty_ || c->transform().Version() == c->syncedVersion_) continue;
        c->syncedVersion_ = c->transform().Version();
        // The object was moved to another parent, or a body was added or removed above it, so the
        // fixtures sit on the wrong host.
        if (FindBody(*c) != c->attached_.Get()) {
            MarkDirty(*c);
            continue;
        }
        if (!c->host_) continue;
        if (c->ownStatic_) {
            Pose2D pose = PoseOf(c->transform());
            if (!PoseFits(pose)) {
                MarkDirty(*c); // the rebuild leaves it out with its warning
                continue;
            }
            b2Vec2 p = c->ownStatic_->GetPosition();
            float cur = c->ownStatic_->GetAngle() * Mathf::Rad2Deg;
            if (std::fabs(p.x - pose.p.x) > 1e-6f || std::fabs(p.y - pose.p.y) > 1e-6f ||
                std::fabs(Mathf::DeltaAngle(cur, pose.deg)) > 1e-4f) {
                WakeTouching(c->ownStatic_, nullptr);
                // A static collider that only moved or turned keeps its fixtures. Neighbours are
                // woken on both sides of the move: those it leaves and those it arrives at.
                c->ownStatic_->SetTransform(B(pose.p), pose.deg * Mathf::Deg2Rad);
                for (b2Fixture* f : c->fixtures_) WakeOverlapping(f);
            }
        }
        float now[6];
        AffineOf(*c, c->host_->GetTransform(), now);
        // Catches what moving the host cannot express, such as a new scale or an offset relative
        // to the body.
        if (!AffineNear(now, c->affine_)) MarkDirty(*c);
    }
    // Builds what the loop has just marked, so nothing waits for the next sync.
    Flush();
}

void PhysicsBodies2D::MarkDirty(Collider2D& c) {
    // dirty_ is true exactly while a collider waits for its rebuild, which keeps duplicates out of
    // the list.
    if (!c.registered_ || c.dirty_) return;
    c.dirty_ = true;
    dirtyColliders_.push_back(&c);
}

void PhysicsBodies2D::WriteBack() {
    for (auto* rb : bodies_) {
        b2Body* b = rb->body_;
        if (b->GetType() == b2_staticBody) continue;
        Transform& t = rb->transform();
        // A sleeping body has not moved, so its transform is skipped unless that changed since the
        // last sync; then the body's pose is written over it.
        if (!b->IsAwake() && t.Version() == rb->syncedVersion_) continue;
        b2Vec2 p = b->GetPosition();
        Vec3 tp = t.Position();
        Quaternion q = t.Rotation();
        bool move = tp.x != p.x || tp.y != p.y;
        bool turn = false;
        Quaternion target = q;
        if (q.x == 0 && q.y == 0) {
            // The usual 2D case, a turn about z only: no Euler round trip.
            float h = 0.5f * b->GetAngle();
            // A turn about z by angle a is (0, 0, sin(a/2), cos(a/2)); 90 degrees gives about
            // 0.707 for both.
            target = Quaternion(0, 0, std::sin(h), std::cos(h));
            turn = target.z != q.z || target.w != q.w;
        } else {
            float deg = b->GetAngle() * Mathf::Rad2Deg;
            Vec3 e = t.EulerAngles();
            // Tilted objects do go through Euler angles, so a tolerance keeps rounding from
            // causing a write each time.
            turn = std::fabs(Mathf::DeltaAngle(e.z, deg)) > 1e-4f;
            if (turn) target = Quaternion::Euler(e.x, e.y, deg);
        }
        if (!move && !turn) continue;
        // The body's colliders ride along: their pose relative to it is unchanged, so those that
        // were in step stay in step and the next sync need not re-measure them.
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            if (Collider2D* c = ColliderOf(f)) c->inStep_ = c->transform().Version() == c->syncedVersion_;
        // The simulation knows no depth, so the object's own z is put back.
        if (move) t.SetPosition({p.x, p.y, tp.z});
        if (turn) t.SetRotation(target);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            if (Collider2D* c = ColliderOf(f); c && c->inStep_) c->syncedVersion_ = c->transform().Version();
    }
    // Recorded after all the writes, so that the next SyncBodies does not take them for moves and
    // teleport the bodies.
    for (auto* rb : bodies_) rb->syncedVersion_ = rb->transform().Version();
}
} // namespace Engine

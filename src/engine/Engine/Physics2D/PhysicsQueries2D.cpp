/*
 * Answers overlap and ray questions by letting Box2D find candidates and then narrowing them down.
 * A query brings moved transforms into the simulation, gathers fixtures through found_ or a ray
 * callback, drops those that Passes rejects and keeps the ones that are really hit. Results are
 * per collider, not per fixture, and ties are settled by instance id so that the order is
 * repeatable. The overlap queries and RayIntersection share found_, so they must not be nested on
 * one object.
 */
#include "Engine/Physics2D/PhysicsQueries2D.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/FixtureCollector.h"
#include "Engine/Physics2D/PhysicsBodies2D.h"
#include "Engine/Physics2D/PhysicsSettings2D.h"
#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>

namespace Engine {

namespace {
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

Vec2 V(b2Vec2 v) { return {v.x, v.y}; }
b2Vec2 B(Vec2 v) { return {v.x, v.y}; }

// Bit n of the mask stands for layer n, so mask 5 admits layers 0 and 2. The range check also
// keeps the shift defined. Null covers fixtures that carry no collider.
bool Passes(const Collider2D* c, uint32_t mask) {
    if (!c) return false;
    int layer = c->gameObject().Layer();
    if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return false;
    if (c->IsTrigger() && !PhysicsSettings2D::Get().queriesHitTriggers) return false;
    return true;
}

// A collider with several fixtures can be found several times. std::unique removes only
// neighbours, so the sort by id must come first.
void SortUnique(std::vector<Collider2D*>& v) {
    std::sort(v.begin(), v.end(), [](Collider2D* a, Collider2D* b) { return a->InstanceId() < b->InstanceId(); });
    v.erase(std::unique(v.begin(), v.end()), v.end());
}
} // namespace

PhysicsQueries2D::PhysicsQueries2D(b2World& b2, PhysicsBodies2D& bodies) : b2_(b2), bodies_(bodies) {}

std::vector<Collider2D*> PhysicsQueries2D::OverlapCircle(Vec2 center, float radius, uint32_t mask, bool firstOnly) {
    bodies_.SyncTransforms();
    std::vector<Collider2D*> out;
    b2CircleShape circle;
    circle.m_p = B(center);
    // A negative radius would turn the search box inside out, so it counts as zero.
    circle.m_radius = std::max(radius, 0.f);
    b2AABB box;
    box.lowerBound = B(center) - b2Vec2(circle.m_radius, circle.m_radius);
    box.upperBound = B(center) + b2Vec2(circle.m_radius, circle.m_radius);
    found_.clear();
    FixtureCollector collect{found_};
    b2_.QueryAABB(&collect, box);
    b2Transform identity;
    identity.SetIdentity();
    for (b2Fixture* f : found_) {
        Collider2D* c = ColliderOf(f);
        if (!Passes(c, mask)) continue;
        // A chain has one child per edge. The first child that overlaps is enough, and stopping
        // there avoids adding the collider again. The circle is already in world space, hence the
        // identity transform.
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
            if (b2TestOverlap(&circle, 0, f->GetShape(), i, identity, f->GetBody()->GetTransform())) {
                out.push_back(c);
                break;
            }
    }
    found_.clear();
    SortUnique(out);
    // Keeps the lowest instance id, not the collider nearest to the centre.
    if (firstOnly && out.size() > 1) out.erase(out.begin() + 1, out.end());
    return out;
}

std::vector<Collider2D*> PhysicsQueries2D::OverlapPoint(Vec2 point, uint32_t mask, bool firstOnly) {
    bodies_.SyncTransforms();
    std::vector<Collider2D*> out;
    b2AABB box;
    box.lowerBound = B(point) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = B(point) + b2Vec2(1e-4f, 1e-4f);
    found_.clear();
    FixtureCollector collect{found_};
    b2_.QueryAABB(&collect, box);
    for (b2Fixture* f : found_) {
        Collider2D* c = ColliderOf(f);
        // Edge and chain shapes enclose no area, so Box2D's TestPoint is false for them and a
        // point query does not find them.
        if (Passes(c, mask) && f->TestPoint(B(point))) out.push_back(c);
    }
    found_.clear();
    SortUnique(out);
    if (firstOnly && out.size() > 1) out.erase(out.begin() + 1, out.end());
    return out;
}

namespace {
struct RayCollector : b2RayCastCallback {
    uint32_t mask;
    bool all;
    b2Vec2 origin;
    std::vector<RaycastHit2D> hits;
    // The return value steers Box2D: -1 skips this fixture, 1 goes on with the full ray, and a
    // fraction cuts the ray there. Cutting at each hit means later reports are no farther, so
    // without all the last hit kept is the nearest.
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = ColliderOf(f);
        if (!Passes(c, mask)) return -1;
        if (c->OverlapPoint(V(origin))) return -1; // starts inside: not a hit (see Physics2D.h)
        RaycastHit2D h;
        h.collider = c;
        h.rigidbody = c->AttachedRigidbody();
        h.point = V(point);
        h.normal = V(normal);
        h.fraction = fraction;
        if (all) {
            for (auto& o : hits)
                if (o.collider == c) {
                    // Several fixtures or chain edges of one collider report separately; only the
                    // nearest hit is kept.
                    if (fraction < o.fraction) o = h;
                    return 1;
                }
            hits.push_back(h);
            return 1;
        }
        hits.assign(1, h);
        return fraction;
    }
};
} // namespace

std::vector<RaycastHit2D> PhysicsQueries2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask,
                                                    bool all) {
    bodies_.SyncTransforms();
    Vec2 dir = direction.Normalized();
    // Written as !(distance > 0) so that NaN is rejected too.
    if (dir.SqrLength() == 0 || !(distance > 0)) return {};
    // The cap keeps the end point finite when the caller passes infinity.
    distance = std::min(distance, 1e6f);
    RayCollector rc;
    rc.mask = mask;
    rc.all = all;
    rc.origin = B(origin);
    b2_.RayCast(&rc, B(origin), B(origin + dir * distance));
    // Fractions refer to the capped ray: 0.25 of a distance of 8 is 2.
    for (auto& h : rc.hits) h.distance = h.fraction * distance;
    std::stable_sort(rc.hits.begin(), rc.hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->InstanceId() < b.collider->InstanceId();
    });
    return rc.hits;
}

RaycastHit2D PhysicsQueries2D::RayIntersection(Vec3 origin, Vec3 direction, float distance, uint32_t mask) {
    float len = direction.Length();
    if (len < 1e-9f || !(distance > 0)) return {};
    Vec3 d = direction * (1.f / len);
    // A ray almost parallel to the XY plane has no usable crossing with a collider's z, so it
    // becomes a flat 2D raycast that ignores depth.
    if (std::fabs(d.z) < 1e-6f) {
        auto hits = Raycast({origin.x, origin.y}, {d.x, d.y}, distance * std::sqrt(d.x * d.x + d.y * d.y), mask, false);
        return hits.empty() ? RaycastHit2D{} : hits.front();
    }
    bodies_.SyncTransforms();
    Vec3 end = origin + d * std::min(distance, 1e6f);
    b2AABB box;
    box.lowerBound = {std::min(origin.x, end.x) - 1e-4f, std::min(origin.y, end.y) - 1e-4f};
    box.upperBound = {std::max(origin.x, end.x) + 1e-4f, std::max(origin.y, end.y) + 1e-4f};
    found_.clear();
    FixtureCollector collect{found_};
    b2_.QueryAABB(&collect, box);
    RaycastHit2D best;
    float bestT = 0;
    for (b2Fixture* f : found_) {
        Collider2D* c = ColliderOf(f);
        if (!Passes(c, mask)) continue;
        float z = c->transform().Position().z;
        // Solves origin.z + d.z * t = z. From z = -10 with d.z = 1, a collider at z = 0 gives t =
        // 10; a negative t lies behind the origin. As d has unit length, t is also the distance.
        float t = (z - origin.z) / d.z;
        if (t < 0 || t > distance) continue;
        Vec3 p = origin + d * t;
        if (!f->TestPoint({p.x, p.y})) continue;
        // The smaller t wins, then the lower id. Using >= also skips a second fixture of the same
        // collider at the same t.
        if (best.collider && (t > bestT || (t == bestT && c->InstanceId() >= best.collider->InstanceId()))) continue;
        best.collider = c;
        best.rigidbody = c->AttachedRigidbody();
        best.point = {p.x, p.y};
        best.normal = {0, 0};
        best.distance = t;
        best.fraction = t / distance;
        bestT = t;
    }
    found_.clear();
    return best;
}

} // namespace Engine

#include "Engine/Physics2D/PhysicsWorld2D.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/HingeJoint2D.h"
#include "Engine/Physics2D/PhysicsSettings2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>
#include <list>
#include <unordered_map>

namespace Engine {

namespace {

constexpr float kMinRadius = 1e-4f;
// Box2D welds polygon corners closer than half a linear slop; we weld a little more eagerly so its
// own fallback (a unit box) can never trigger.
constexpr float kWeldDistance = 0.6f * b2_linearSlop;
constexpr float kPoseEpsilon = 1e-4f;

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

Vec2 V(b2Vec2 v) { return {v.x, v.y}; }
b2Vec2 B(Vec2 v) { return {v.x, v.y}; }

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

bool IsConvex(const std::vector<Vec2>& p) {
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        float c = Cross(p[(i + 1) % p.size()] - p[i], p[(i + 2) % p.size()] - p[(i + 1) % p.size()]);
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
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    auto inside = [](Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
        return Cross(b - a, q - a) >= 0 && Cross(c - b, q - b) >= 0 && Cross(a - c, q - c) >= 0;
    };
    int guard = static_cast<int>(p.size() * p.size()) + 8;
    while (p.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < p.size(); ++i) {
            Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            if (Cross(b - a, c - b) <= 0) continue;
            bool ear = true;
            for (size_t k = 0; k < p.size() && ear; ++k) {
                Vec2 q = p[k];
                if (q == a || q == b || q == c) continue;
                if (inside(q, a, b, c)) ear = false;
            }
            if (!ear) continue;
            out.push_back({a, b, c});
            p.erase(p.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break; // self-intersecting outline: keep what we have
    }
    if (p.size() == 3) out.push_back(p);
    return out;
}

struct Pose2D {
    Vec2 p;
    float deg = 0;
};

Pose2D PoseOf(const Transform& t) {
    Vec3 p = t.Position();
    return {{p.x, p.y}, t.EulerAngles().z};
}

int DepthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
}

Rigidbody2D* FindBody(Collider2D& c) {
    for (Transform* t = &c.transform(); t; t = t->Parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody2D>()) return rb;
    return nullptr;
}

void WakeTouching(b2Body* body, b2Fixture* only) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        if (only && c->GetFixtureA() != only && c->GetFixtureB() != only) continue;
        if (e->other->GetType() != b2_staticBody) e->other->SetAwake(true);
    }
}

} // namespace

struct PhysicsWorld2D::Impl : public b2ContactListener, public b2ContactFilter, public b2QueryCallback {
    struct Pair {
        Collider2D* a = nullptr; // lower physics id
        Collider2D* b = nullptr;
        int touching = 0;
        bool delivered = false;        // begin was delivered and end not yet
        bool deliveredTrigger = false; // the kind begin was delivered as
        bool dead = false;
        Vec2 beginRelVel; // b's velocity relative to a's when it began
        std::vector<b2Contact*> contacts;
    };

    PhysicsWorld2D& self;
    World& world;
    b2World b2;
    b2Body* ground = nullptr;
    std::vector<Rigidbody2D*> bodies;
    bool bodiesSorted = true;
    std::vector<Collider2D*> colliders;
    std::vector<Collider2D*> dirty;
    std::vector<HingeJoint2D*> joints;
    bool jointsDirty = false;
    bool massDirty = false;
    std::list<Pair> pairs;
    std::unordered_map<uint64_t, std::list<Pair>::iterator> pairIndex;
    uint32_t nextColliderId = 1;
    int steps = 0;
    int delivering = 0;
    bool clearing = false;
    bool anyDeadPairs = false;
    PhysicsDebugDraw debug;
    // Reused by queries.
    std::vector<b2Fixture*> found;

    Impl(PhysicsWorld2D& s, World& w) : self(s), world(w), b2(B(PhysicsSettings2D::Get().gravity)) {
        b2.SetContactListener(this);
        b2.SetContactFilter(this);
        b2BodyDef gd;
        ground = b2.CreateBody(&gd);
    }

    static uint64_t Key(const Collider2D* a, const Collider2D* b) {
        return (static_cast<uint64_t>(a->physicsId_) << 32) | b->physicsId_;
    }

    // ---- Box2D callbacks: record only, never call game code. --------------------------------
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b) return false;
        return PhysicsSettings2D::Get().LayersCollide(a->gameObject().Layer(), b->gameObject().Layer());
    }

    void BeginContact(b2Contact* c) override {
        Collider2D* a = ColliderOf(c->GetFixtureA());
        Collider2D* b = ColliderOf(c->GetFixtureB());
        if (!a || !b || a == b) return;
        if (a->physicsId_ > b->physicsId_) std::swap(a, b);
        uint64_t key = Key(a, b);
        auto it = pairIndex.find(key);
        Pair* p;
        if (it == pairIndex.end()) {
            pairs.push_back(Pair{});
            auto li = std::prev(pairs.end());
            pairIndex.emplace(key, li);
            p = &*li;
            p->a = a;
            p->b = b;
        } else {
            p = &*it->second;
        }
        if (p->touching == 0 && !p->delivered) {
            // Velocities are still the approach ones: the solver has not run yet.
            b2Body* ba = ColliderOf(c->GetFixtureA()) == a ? c->GetFixtureA()->GetBody() : c->GetFixtureB()->GetBody();
            b2Body* bb = ba == c->GetFixtureA()->GetBody() ? c->GetFixtureB()->GetBody() : c->GetFixtureA()->GetBody();
            p->beginRelVel = V(bb->GetLinearVelocity() - ba->GetLinearVelocity());
        }
        ++p->touching;
        p->contacts.push_back(c);
    }

    void EndContact(b2Contact* c) override {
        Collider2D* a = ColliderOf(c->GetFixtureA());
        Collider2D* b = ColliderOf(c->GetFixtureB());
        if (!a || !b) return;
        if (a->physicsId_ > b->physicsId_) std::swap(a, b);
        auto it = pairIndex.find(Key(a, b));
        if (it == pairIndex.end()) return;
        Pair& p = *it->second;
        auto ci = std::find(p.contacts.begin(), p.contacts.end(), c);
        if (ci != p.contacts.end()) {
            p.contacts.erase(ci);
            --p.touching;
        }
    }

    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }

    // ---- Building ---------------------------------------------------------------------------
    void DestroyFixtures(Collider2D& c) {
        if (c.host_) {
            for (b2Fixture* f : c.fixtures_) {
                // Box2D does not wake what rested on a removed fixture (a leaf on an opened lid).
                WakeTouching(c.host_, f);
                c.host_->DestroyFixture(f);
            }
            if (Rigidbody2D* rb = c.attached_.Get(); rb && rb->body_ == c.host_) {
                rb->massDirty_ = true;
                massDirty = true;
            }
        }
        c.fixtures_.clear();
        c.host_ = nullptr;
    }

    void DestroyOwnStatic(Collider2D& c) {
        if (!c.ownStatic_) return;
        WakeTouching(c.ownStatic_, nullptr);
        b2.DestroyBody(c.ownStatic_);
        c.ownStatic_ = nullptr;
    }

    void WakeOverlapping(b2Fixture* f) {
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            found.clear();
            b2.QueryAABB(this, f->GetAABB(i));
            for (b2Fixture* o : found)
                if (o->GetBody()->GetType() != b2_staticBody) o->GetBody()->SetAwake(true);
        }
        found.clear();
    }

    // Local collider space -> host body frame, from three mapped points (handles scale, flips and
    // rotations of any ancestor).
    static void AffineOf(const Collider2D& c, const b2Transform& host, float out[6]) {
        const Transform& t = c.transform();
        Vec3 o3 = t.TransformPoint({0, 0, 0});
        Vec3 x3 = t.TransformPoint({1, 0, 0});
        Vec3 y3 = t.TransformPoint({0, 1, 0});
        b2Vec2 o = b2MulT(host, b2Vec2(o3.x, o3.y));
        b2Vec2 ex = b2MulT(host.q, b2Vec2(x3.x - o3.x, x3.y - o3.y));
        b2Vec2 ey = b2MulT(host.q, b2Vec2(y3.x - o3.x, y3.y - o3.y));
        out[0] = ex.x;
        out[1] = ex.y;
        out[2] = ey.x;
        out[3] = ey.y;
        out[4] = o.x;
        out[5] = o.y;
    }

    static bool AffineNear(const float a[6], const float b[6]) {
        for (int i = 0; i < 6; ++i)
            if (std::fabs(a[i] - b[i]) > kPoseEpsilon) return false;
        return true;
    }

    void AddFixture(Collider2D& c, const b2Shape& shape, const b2FixtureDef& base) {
        b2FixtureDef fd = base;
        fd.shape = &shape;
        c.fixtures_.push_back(c.host_->CreateFixture(&fd));
    }

    void AddPolygon(Collider2D& c, std::vector<Vec2> pts, const b2FixtureDef& fd, bool allowSplit = true) {
        std::vector<Vec2> welded;
        for (auto p : pts) {
            bool dup = false;
            for (auto q : welded)
                if ((p - q).SqrLength() < kWeldDistance * kWeldDistance) dup = true;
            if (!dup) welded.push_back(p);
        }
        float area = std::fabs(SignedArea(welded));
        if (welded.size() < 3 || area < 1e-6f) {
            if (!allowSplit) return;
            // Degenerate (scaled toward zero, or flat): a small circle keeps the collider in the world.
            Vec2 c0;
            for (auto p : pts) c0 += p;
            c0 = pts.empty() ? Vec2{} : c0 / static_cast<float>(pts.size());
            float r = kMinRadius;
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
            ps.Set(v, static_cast<int32>(welded.size()));
            AddFixture(c, ps, fd);
            return;
        }
        if (!allowSplit) return;
        size_t before = c.fixtures_.size();
        for (auto& tri : Triangulate(welded)) AddPolygon(c, tri, fd, false);
        if (c.fixtures_.size() == before) AddPolygon(c, {}, fd, true);
    }

    void BuildCollider(Collider2D& c) {
        c.dirty_ = false;
        DestroyFixtures(c);
        Rigidbody2D* rb = FindBody(c);
        c.attached_.Reset(rb);
        c.syncedVersion_ = c.transform().Version();
        if (!c.registered_ || !c.IsActiveAndEnabled()) return;
        if (rb) {
            DestroyOwnStatic(c);
            if (!rb->body_) return; // body not simulated: the collider waits with it
            c.host_ = rb->body_;
        } else {
            Pose2D pose = PoseOf(c.transform());
            if (!c.ownStatic_) {
                b2BodyDef bd;
                bd.type = b2_staticBody;
                bd.position = B(pose.p);
                bd.angle = pose.deg * Mathf::Deg2Rad;
                c.ownStatic_ = b2.CreateBody(&bd);
            } else {
                c.ownStatic_->SetTransform(B(pose.p), pose.deg * Mathf::Deg2Rad);
            }
            c.host_ = c.ownStatic_;
        }
        AffineOf(c, c.host_->GetTransform(), c.affine_);
        const float* m = c.affine_;
        auto map = [m](Vec2 p) { return Vec2{m[4] + m[0] * p.x + m[2] * p.y, m[5] + m[1] * p.x + m[3] * p.y}; };
        float scale = std::max(std::sqrt(m[0] * m[0] + m[1] * m[1]), std::sqrt(m[2] * m[2] + m[3] * m[3]));

        PhysicsMaterial2D* mat = c.material_.Get();
        if (!mat && rb) mat = rb->material_.Get();
        b2FixtureDef fd;
        fd.density = std::max(c.density_, 0.f);
        fd.friction = mat ? mat->friction : 0.4f;
        fd.restitution = mat ? mat->bounciness : 0.f;
        fd.isSensor = c.isTrigger_;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);

        std::vector<Collider2D::Shape> shapes;
        c.GetShapes(shapes);
        for (auto& s : shapes) {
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
                    if (pts.empty() || (q - pts.back()).SqrLength() > b2_linearSlop * b2_linearSlop) pts.push_back(q);
                }
                if (s.loop && pts.size() > 2) pts.push_back(pts.front());
                for (size_t i = 0; i + 1 < pts.size(); ++i) {
                    b2EdgeShape es;
                    es.SetTwoSided(B(pts[i]), B(pts[i + 1]));
                    if (s.radius > 0) es.m_radius = s.radius * scale;
                    AddFixture(c, es, fd);
                }
                break;
            }
            }
        }
        if (c.host_->GetType() != b2_staticBody)
            c.host_->SetAwake(true);
        else
            for (b2Fixture* f : c.fixtures_) WakeOverlapping(f);
        if (rb) {
            rb->massDirty_ = true;
            massDirty = true;
        }
    }

    void RemoveFromDirty(Collider2D& c) {
        dirty.erase(std::remove(dirty.begin(), dirty.end(), &c), dirty.end());
        c.dirty_ = false;
    }

    void CreateBody(Rigidbody2D& rb) {
        b2BodyDef bd;
        switch (rb.bodyType_) {
        case RigidbodyType2D::Dynamic: bd.type = b2_dynamicBody; break;
        case RigidbodyType2D::Kinematic: bd.type = b2_kinematicBody; break;
        case RigidbodyType2D::Static: bd.type = b2_staticBody; break;
        }
        Pose2D pose = PoseOf(rb.transform());
        bd.position = B(pose.p);
        bd.angle = pose.deg * Mathf::Deg2Rad;
        bd.linearVelocity = B(rb.pendingVelocity_);
        bd.angularVelocity = rb.pendingAngularVelocity_ * Mathf::Deg2Rad;
        rb.body_ = b2.CreateBody(&bd);
        rb.syncedVersion_ = rb.transform().Version();
        rb.depth_ = DepthOf(rb.transform());
        rb.ApplySettings();
        rb.massDirty_ = true;
        massDirty = true;
    }

    void ApplyMassAndSleep(Rigidbody2D& rb) {
        rb.massDirty_ = false;
        if (!rb.body_) return;
        rb.hasTrigger_ = false;
        for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext())
            if (f->IsSensor()) rb.hasTrigger_ = true;
        // A body carrying a trigger never sleeps, so its trigger keeps meeting what comes by.
        rb.body_->SetSleepingAllowed(rb.sleepingAllowed_ && !rb.hasTrigger_);
        rb.ApplyMass();
    }

    void DestroyJoint(HingeJoint2D& j) {
        if (!j.joint_) return;
        b2Body* a = j.joint_->GetBodyA();
        b2Body* b = j.joint_->GetBodyB();
        b2.DestroyJoint(j.joint_);
        j.joint_ = nullptr;
        a->SetAwake(true);
        b->SetAwake(true);
    }

    void CreateJoint(HingeJoint2D& j) {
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
        b2Body* other = conn ? conn->body_ : ground;
        b2Vec2 worldAnchor = own->body_->GetWorldPoint(B(j.anchor));
        if (!j.configured_) {
            if (j.autoConfigureConnectedAnchor) j.connectedAnchor = V(other->GetLocalPoint(worldAnchor));
            j.referenceAngle_ = own->body_->GetAngle() - other->GetAngle();
            j.configured_ = true;
        }
        b2RevoluteJointDef d;
        d.bodyA = other;
        d.bodyB = own->body_;
        d.localAnchorA = B(j.connectedAnchor);
        d.localAnchorB = B(j.anchor);
        d.referenceAngle = j.referenceAngle_;
        d.enableLimit = j.useLimits;
        float lo = j.lowerAngle, hi = j.upperAngle;
        if (lo > hi) std::swap(lo, hi);
        d.lowerAngle = lo * Mathf::Deg2Rad;
        d.upperAngle = hi * Mathf::Deg2Rad;
        d.enableMotor = j.useMotor;
        d.motorSpeed = j.motorSpeed * Mathf::Deg2Rad;
        d.maxMotorTorque = j.maxMotorTorque;
        d.collideConnected = j.enableCollision;
        j.joint_ = b2.CreateJoint(&d);
    }

    void DestroyJointsOn(b2Body* body) {
        for (auto* j : joints)
            if (j->joint_ && (j->joint_->GetBodyA() == body || j->joint_->GetBodyB() == body)) {
                DestroyJoint(*j);
                jointsDirty = true;
            }
    }

    void Flush() {
        if (!dirty.empty()) {
            // A collider is placed relative to its body's pose, so a body moved since the last sync
            // (say, a template instantiated and then placed) must be where its transform is first.
            SyncBodies();
            std::vector<Collider2D*> batch;
            batch.swap(dirty);
            for (auto* c : batch)
                if (c->dirty_) BuildCollider(*c);
        }
        if (massDirty) {
            massDirty = false;
            for (auto* rb : bodies)
                if (rb->massDirty_) ApplyMassAndSleep(*rb);
        }
        if (jointsDirty) {
            jointsDirty = false;
            for (auto* j : joints) CreateJoint(*j);
        }
    }

    void SortBodies() {
        if (bodiesSorted) return;
        std::stable_sort(bodies.begin(), bodies.end(),
                         [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->depth_ < b->depth_; });
        bodiesSorted = true;
    }

    /// Teleports every body whose transform was moved since the last sync.
    void SyncBodies() {
        SortBodies();
        for (auto* rb : bodies) {
            const Transform& t = rb->transform();
            if (t.Version() == rb->syncedVersion_) continue;
            rb->syncedVersion_ = t.Version();
            Pose2D pose = PoseOf(t);
            b2Body* b = rb->body_;
            float cur = b->GetAngle() * Mathf::Rad2Deg;
            // Keep the body's unwrapped angle continuous so joint angles do not jump by turns.
            float deg = cur + Mathf::DeltaAngle(cur, pose.deg);
            b2Vec2 p = b->GetPosition();
            if (std::fabs(p.x - pose.p.x) > 1e-6f || std::fabs(p.y - pose.p.y) > 1e-6f ||
                std::fabs(deg - cur) > 1e-4f) {
                if (b->GetType() == b2_staticBody) WakeTouching(b, nullptr);
                b->SetTransform(B(pose.p), deg * Mathf::Deg2Rad);
                if (b->GetType() != b2_staticBody) b->SetAwake(true);
            }
        }
    }

    void SyncTransforms() {
        SyncBodies();
        Flush();
        for (auto* c : colliders) {
            if (c->dirty_ || c->transform().Version() == c->syncedVersion_) continue;
            c->syncedVersion_ = c->transform().Version();
            if (FindBody(*c) != c->attached_.Get()) {
                MarkDirty(*c);
                continue;
            }
            if (!c->host_) continue;
            if (c->ownStatic_) {
                Pose2D pose = PoseOf(c->transform());
                b2Vec2 p = c->ownStatic_->GetPosition();
                float cur = c->ownStatic_->GetAngle() * Mathf::Rad2Deg;
                if (std::fabs(p.x - pose.p.x) > 1e-6f || std::fabs(p.y - pose.p.y) > 1e-6f ||
                    std::fabs(Mathf::DeltaAngle(cur, pose.deg)) > 1e-4f) {
                    WakeTouching(c->ownStatic_, nullptr);
                    c->ownStatic_->SetTransform(B(pose.p), pose.deg * Mathf::Deg2Rad);
                    for (b2Fixture* f : c->fixtures_) WakeOverlapping(f);
                }
            }
            float now[6];
            AffineOf(*c, c->host_->GetTransform(), now);
            if (!AffineNear(now, c->affine_)) MarkDirty(*c);
        }
        Flush();
    }

    void MarkDirty(Collider2D& c) {
        if (!c.registered_ || c.dirty_) return;
        c.dirty_ = true;
        dirty.push_back(&c);
    }

    void WriteBack() {
        for (auto* rb : bodies) {
            b2Body* b = rb->body_;
            if (b->GetType() == b2_staticBody) continue;
            Transform& t = rb->transform();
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
                target = Quaternion(0, 0, std::sin(h), std::cos(h));
                turn = target.z != q.z || target.w != q.w;
            } else {
                float deg = b->GetAngle() * Mathf::Rad2Deg;
                Vec3 e = t.EulerAngles();
                turn = std::fabs(Mathf::DeltaAngle(e.z, deg)) > 1e-4f;
                if (turn) target = Quaternion::Euler(e.x, e.y, deg);
            }
            if (!move && !turn) continue;
            // The body's colliders ride along: their pose relative to it is unchanged, so those that
            // were in step stay in step and the next sync need not re-measure them.
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                if (Collider2D* c = ColliderOf(f)) c->inStep_ = c->transform().Version() == c->syncedVersion_;
            if (move) t.SetPosition({p.x, p.y, tp.z});
            if (turn) t.SetRotation(target);
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                if (Collider2D* c = ColliderOf(f); c && c->inStep_) c->syncedVersion_ = c->transform().Version();
        }
        for (auto* rb : bodies) rb->syncedVersion_ = rb->transform().Version();
    }

    // ---- Contact delivery ---------------------------------------------------------------------
    enum class Ev { Begin, Stay, End };

    static bool Receives(Component* c) {
        return c->Alive() && !c->State().destroying && c->State().created && c->IsActiveAndEnabled();
    }

    /// Calls f on every live, enabled component of go; stays go only to those that listen to them.
    template <class F> static void SendTo(GameObject& go, Ev ev, bool trigger, F&& f) {
        auto& comps = go.Components();
        size_t n = comps.size();
        for (size_t i = 0; i < n && i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (ev == Ev::Stay && !(trigger ? c->WantsTriggerStay() : c->WantsContactStay())) continue;
            if (Receives(c)) f(c);
        }
    }

    void DeliverSide(Pair& p, bool ownIsA, Ev ev, bool trigger) {
        Collider2D* own = ownIsA ? p.a : p.b;
        Collider2D* other = ownIsA ? p.b : p.a;
        GameObject& go = own->gameObject();
        Rigidbody2D* rb = own->attached_.Get();
        GameObject* bodyGo = (rb && &rb->gameObject() != &go) ? &rb->gameObject() : nullptr;
        if (trigger) {
            const char* name = ev == Ev::Begin ? "trigger begin" : ev == Ev::Stay ? "trigger stay" : "trigger end";
            auto call = [&](Component* c) {
                World::SafeCall(c, name, [&] {
                    if (ev == Ev::Begin)
                        c->OnTriggerBegin(*other);
                    else if (ev == Ev::Stay)
                        c->OnTriggerStay(*other);
                    else
                        c->OnTriggerEnd(*other);
                });
            };
            SendTo(go, ev, true, call);
            if (bodyGo) SendTo(*bodyGo, ev, true, call);
            return;
        }
        Collision2D col;
        col.collider = other;
        col.rigidbody = other->attached_.Get();
        col.ownCollider = own;
        col.ownRigidbody = rb;
        if (ev == Ev::Begin) {
            col.relativeVelocity = ownIsA ? p.beginRelVel : -p.beginRelVel;
        } else if (ev == Ev::Stay) {
            b2Vec2 vo = (own->host_ ? own->host_->GetLinearVelocity() : b2Vec2_zero);
            b2Vec2 vt = (other->host_ ? other->host_->GetLinearVelocity() : b2Vec2_zero);
            col.relativeVelocity = V(vt - vo);
        }
        if (ev != Ev::End) col.source_ = &p.contacts;
        const char* name = ev == Ev::Begin ? "contact begin" : ev == Ev::Stay ? "contact stay" : "contact end";
        auto call = [&](Component* c) {
            World::SafeCall(c, name, [&] {
                if (ev == Ev::Begin)
                    c->OnContactBegin(col);
                else if (ev == Ev::Stay)
                    c->OnContactStay(col);
                else
                    c->OnContactEnd(col);
            });
        };
        SendTo(go, ev, false, call);
        if (bodyGo) SendTo(*bodyGo, ev, false, call);
    }

    void Deliver(Pair& p, Ev ev, bool trigger) {
        DeliverSide(p, true, ev, trigger);
        DeliverSide(p, false, ev, trigger);
    }

    void DeliverContacts() {
        ++delivering;
        for (auto it = pairs.begin(); it != pairs.end(); ++it) {
            Pair& p = *it;
            if (p.dead) continue;
            bool trigger = p.a->isTrigger_ || p.b->isTrigger_;
            if (p.touching > 0) {
                if (!p.delivered) {
                    p.delivered = true;
                    p.deliveredTrigger = trigger;
                    Deliver(p, Ev::Begin, trigger);
                } else if (p.deliveredTrigger != trigger) {
                    Deliver(p, Ev::End, p.deliveredTrigger);
                    p.deliveredTrigger = trigger;
                    Deliver(p, Ev::Begin, trigger);
                } else {
                    Deliver(p, Ev::Stay, trigger);
                }
            } else {
                bool was = p.delivered;
                p.delivered = false;
                KillPair(p);
                if (was) Deliver(p, Ev::End, p.deliveredTrigger);
            }
        }
        --delivering;
        Compact();
    }

    void KillPair(Pair& p) {
        if (p.dead) return;
        p.dead = true;
        anyDeadPairs = true;
        pairIndex.erase(Key(p.a, p.b));
    }

    void Compact() {
        if (delivering || !anyDeadPairs) return;
        anyDeadPairs = false;
        pairs.remove_if([](const Pair& p) { return p.dead; });
    }

    // A destroyed collider ends its pairs now: the other side may still need to hear it.
    void EndPairsOf(Collider2D& c) {
        ++delivering;
        for (auto& p : pairs) {
            if (p.dead || (p.a != &c && p.b != &c)) continue;
            bool was = p.delivered;
            p.delivered = false;
            KillPair(p);
            if (was && !clearing) Deliver(p, Ev::End, p.deliveredTrigger);
        }
        --delivering;
        Compact();
    }
};

// ---- PhysicsWorld2D ----------------------------------------------------------------------------

PhysicsWorld2D::PhysicsWorld2D(World& world) : impl_(std::make_unique<Impl>(*this, world)) {}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Components that outlive the system (never, in a normal teardown) must not point into it.
    for (auto* rb : impl_->bodies) {
        rb->body_ = nullptr;
        rb->system_ = nullptr;
    }
    for (auto* c : impl_->colliders) {
        c->fixtures_.clear();
        c->host_ = nullptr;
        c->ownStatic_ = nullptr;
        c->registered_ = false;
        c->system_ = nullptr;
    }
    for (auto* j : impl_->joints) {
        j->joint_ = nullptr;
        j->registered_ = false;
        j->system_ = nullptr;
    }
    impl_->b2.SetContactListener(nullptr);
}

b2World& PhysicsWorld2D::Box2D() { return impl_->b2; }
Vec2 PhysicsWorld2D::Gravity() const { return V(impl_->b2.GetGravity()); }
void PhysicsWorld2D::SetGravity(Vec2 g) {
    impl_->b2.SetGravity(B(g));
    for (b2Body* b = impl_->b2.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}
int PhysicsWorld2D::StepCount() const { return impl_->steps; }
PhysicsDebugDraw& PhysicsWorld2D::DebugDraw() { return impl_->debug; }

int PhysicsWorld2D::TouchingPairCount() const {
    int n = 0;
    for (auto& p : impl_->pairs)
        if (!p.dead && p.touching > 0) ++n;
    return n;
}

int PhysicsWorld2D::SimulatedBodyCount() const { return impl_->b2.GetBodyCount() - 1; } // less the anchor

void PhysicsWorld2D::RefilterAll() {
    for (b2Body* b = impl_->b2.GetBodyList(); b; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
    }
}

void PhysicsWorld2D::Flush() { impl_->Flush(); }
void PhysicsWorld2D::SyncTransforms() { impl_->SyncTransforms(); }
void PhysicsWorld2D::MarkDirty(Collider2D& c) { impl_->MarkDirty(c); }

void PhysicsWorld2D::FixedStep() {
    Impl& m = *impl_;
    m.clearing = false;
    m.SyncTransforms();
    float dt = Time::FixedDeltaTime();
    // Kinematic move-to: the velocity that reaches the target in this step.
    struct Saved {
        Rigidbody2D* rb;
        b2Vec2 v;
        float w;
        bool lin, ang;
    };
    std::vector<Saved> moved;
    for (auto* rb : m.bodies) {
        if (!rb->moveTarget_ && !rb->moveRotTarget_) continue;
        b2Body* b = rb->body_;
        Saved s{rb, b->GetLinearVelocity(), b->GetAngularVelocity(), rb->moveTarget_, rb->moveRotTarget_};
        if (rb->moveTarget_) b->SetLinearVelocity((1.f / dt) * (B(rb->moveTo_) - b->GetPosition()));
        if (rb->moveRotTarget_) b->SetAngularVelocity((rb->moveRotTo_ * Mathf::Deg2Rad - b->GetAngle()) / dt);
        rb->moveTarget_ = rb->moveRotTarget_ = false;
        moved.push_back(s);
    }
    const auto& st = PhysicsSettings2D::Get();
    m.b2.Step(dt, st.velocityIterations, st.positionIterations);
    ++m.steps;
    for (auto& s : moved) {
        if (!s.rb->Alive() || !s.rb->body_) continue;
        if (s.lin) s.rb->body_->SetLinearVelocity(s.v);
        if (s.ang) s.rb->body_->SetAngularVelocity(s.w);
    }
    m.WriteBack();
    m.DeliverContacts();
}

void PhysicsWorld2D::LateFrame() {
    if (PhysicsDebugDraw::Enabled())
        impl_->debug.Collect(*this);
    else if (!impl_->debug.Lines().empty())
        impl_->debug.Clear();
}

void PhysicsWorld2D::OnComponentDestroyed(Component& comp) {
    if (auto* c = dynamic_cast<Collider2D*>(&comp)) {
        if (c->system_ != this) return;
        if (c->registered_) Unregister(*c);
        impl_->EndPairsOf(*c);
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
    for (auto* c : go.GetComponents<Collider2D>()) {
        if (c->system_ != this) continue;
        for (b2Fixture* f : c->fixtures_) {
            f->Refilter();
            if (c->host_->GetType() == b2_staticBody) impl_->WakeOverlapping(f);
        }
        if (c->host_ && c->host_->GetType() != b2_staticBody) c->host_->SetAwake(true);
    }
}

void PhysicsWorld2D::OnWorldClear() { impl_->clearing = true; }

// ---- Registration ------------------------------------------------------------------------------

void PhysicsWorld2D::Register(Rigidbody2D& rb) {
    Impl& m = *impl_;
    rb.system_ = this;
    if (rb.body_) return;
    m.CreateBody(rb);
    m.bodies.push_back(&rb);
    m.bodiesSorted = false;
    // Colliders below now belong to this body (or wait for it).
    for (auto* c : rb.gameObject().GetComponentsInChildren<Collider2D>(true))
        if (c->registered_) m.MarkDirty(*c);
    m.jointsDirty = true;
}

void PhysicsWorld2D::Unregister(Rigidbody2D& rb) {
    Impl& m = *impl_;
    if (!rb.body_) return;
    m.DestroyJointsOn(rb.body_);
    for (auto* c : m.colliders)
        if (c->host_ == rb.body_) {
            m.DestroyFixtures(*c);
            m.MarkDirty(*c);
        }
    WakeTouching(rb.body_, nullptr);
    m.b2.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    rb.massDirty_ = false;
    rb.pendingVelocity_ = {};
    rb.pendingAngularVelocity_ = 0;
    m.bodies.erase(std::remove(m.bodies.begin(), m.bodies.end(), &rb), m.bodies.end());
}

void PhysicsWorld2D::BodyTypeChanged(Rigidbody2D& rb) {
    if (!rb.body_) return;
    b2BodyType t = rb.bodyType_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                   : rb.bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                : b2_staticBody;
    if (rb.body_->GetType() == t) return;
    if (t == b2_staticBody) WakeTouching(rb.body_, nullptr);
    rb.body_->SetType(t);
    impl_->ApplyMassAndSleep(rb);
    if (t != b2_staticBody) rb.body_->SetAwake(true);
}

void PhysicsWorld2D::Register(Collider2D& c) {
    Impl& m = *impl_;
    c.system_ = this;
    if (c.physicsId_ == 0) c.physicsId_ = m.nextColliderId++;
    if (c.registered_) return;
    c.registered_ = true;
    m.colliders.push_back(&c);
    m.MarkDirty(c);
}

void PhysicsWorld2D::Unregister(Collider2D& c) {
    Impl& m = *impl_;
    if (!c.registered_) return;
    m.RemoveFromDirty(c);
    m.DestroyFixtures(c);
    m.DestroyOwnStatic(c);
    c.registered_ = false;
    m.colliders.erase(std::remove(m.colliders.begin(), m.colliders.end(), &c), m.colliders.end());
}

void PhysicsWorld2D::Register(HingeJoint2D& j) {
    Impl& m = *impl_;
    j.system_ = this;
    if (j.registered_) return;
    j.registered_ = true;
    m.joints.push_back(&j);
    m.Flush(); // bodies' colliders first, so masses are right when the joint is made
    m.CreateJoint(j);
}

void PhysicsWorld2D::Unregister(HingeJoint2D& j) {
    Impl& m = *impl_;
    m.DestroyJoint(j);
    j.registered_ = false;
    m.joints.erase(std::remove(m.joints.begin(), m.joints.end(), &j), m.joints.end());
}

void PhysicsWorld2D::Rebuild(HingeJoint2D& j) {
    impl_->DestroyJoint(j);
    impl_->CreateJoint(j);
}

bool PhysicsWorld2D::IsTouching(const Collider2D& a, const Collider2D& b) const {
    const Collider2D* x = &a;
    const Collider2D* y = &b;
    if (x->physicsId_ > y->physicsId_) std::swap(x, y);
    auto it = impl_->pairIndex.find(Impl::Key(x, y));
    return it != impl_->pairIndex.end() && it->second->touching > 0;
}

std::vector<Collider2D*> PhysicsWorld2D::TouchingColliders(const Collider2D& c) const {
    std::vector<Collider2D*> out;
    for (auto& p : impl_->pairs) {
        if (p.dead || p.touching <= 0) continue;
        if (p.a == &c) out.push_back(p.b);
        if (p.b == &c) out.push_back(p.a);
    }
    return out;
}

// ---- Queries -----------------------------------------------------------------------------------

namespace {
bool Passes(const Collider2D* c, uint32_t mask) {
    if (!c) return false;
    int layer = c->gameObject().Layer();
    if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return false;
    if (c->IsTrigger() && !PhysicsSettings2D::Get().queriesHitTriggers) return false;
    return true;
}

void SortUnique(std::vector<Collider2D*>& v) {
    std::sort(v.begin(), v.end(), [](Collider2D* a, Collider2D* b) { return a->InstanceId() < b->InstanceId(); });
    v.erase(std::unique(v.begin(), v.end()), v.end());
}
} // namespace

std::vector<Collider2D*> PhysicsWorld2D::OverlapCircle(Vec2 center, float radius, uint32_t mask, bool firstOnly) {
    Impl& m = *impl_;
    m.SyncTransforms();
    std::vector<Collider2D*> out;
    b2CircleShape circle;
    circle.m_p = B(center);
    circle.m_radius = std::max(radius, 0.f);
    b2AABB box;
    box.lowerBound = B(center) - b2Vec2(circle.m_radius, circle.m_radius);
    box.upperBound = B(center) + b2Vec2(circle.m_radius, circle.m_radius);
    m.found.clear();
    m.b2.QueryAABB(&m, box);
    b2Transform identity;
    identity.SetIdentity();
    for (b2Fixture* f : m.found) {
        Collider2D* c = ColliderOf(f);
        if (!Passes(c, mask)) continue;
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
            if (b2TestOverlap(&circle, 0, f->GetShape(), i, identity, f->GetBody()->GetTransform())) {
                out.push_back(c);
                break;
            }
    }
    m.found.clear();
    SortUnique(out);
    if (firstOnly && out.size() > 1) out.erase(out.begin() + 1, out.end());
    return out;
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapPoint(Vec2 point, uint32_t mask, bool firstOnly) {
    Impl& m = *impl_;
    m.SyncTransforms();
    std::vector<Collider2D*> out;
    b2AABB box;
    box.lowerBound = B(point) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = B(point) + b2Vec2(1e-4f, 1e-4f);
    m.found.clear();
    m.b2.QueryAABB(&m, box);
    for (b2Fixture* f : m.found) {
        Collider2D* c = ColliderOf(f);
        if (Passes(c, mask) && f->TestPoint(B(point))) out.push_back(c);
    }
    m.found.clear();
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

std::vector<RaycastHit2D> PhysicsWorld2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask,
                                                  bool all) {
    Impl& m = *impl_;
    m.SyncTransforms();
    Vec2 dir = direction.Normalized();
    if (dir.SqrLength() == 0 || !(distance > 0)) return {};
    distance = std::min(distance, 1e6f);
    RayCollector rc;
    rc.mask = mask;
    rc.all = all;
    rc.origin = B(origin);
    m.b2.RayCast(&rc, B(origin), B(origin + dir * distance));
    for (auto& h : rc.hits) h.distance = h.fraction * distance;
    std::stable_sort(rc.hits.begin(), rc.hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->InstanceId() < b.collider->InstanceId();
    });
    return rc.hits;
}

RaycastHit2D PhysicsWorld2D::RayIntersection(Vec3 origin, Vec3 direction, float distance, uint32_t mask) {
    Impl& m = *impl_;
    float len = direction.Length();
    if (len < 1e-9f || !(distance > 0)) return {};
    Vec3 d = direction * (1.f / len);
    if (std::fabs(d.z) < 1e-6f) {
        auto hits = Raycast({origin.x, origin.y}, {d.x, d.y}, distance * std::sqrt(d.x * d.x + d.y * d.y), mask, false);
        return hits.empty() ? RaycastHit2D{} : hits.front();
    }
    m.SyncTransforms();
    Vec3 end = origin + d * std::min(distance, 1e6f);
    b2AABB box;
    box.lowerBound = {std::min(origin.x, end.x) - 1e-4f, std::min(origin.y, end.y) - 1e-4f};
    box.upperBound = {std::max(origin.x, end.x) + 1e-4f, std::max(origin.y, end.y) + 1e-4f};
    m.found.clear();
    m.b2.QueryAABB(&m, box);
    RaycastHit2D best;
    float bestT = 0;
    for (b2Fixture* f : m.found) {
        Collider2D* c = ColliderOf(f);
        if (!Passes(c, mask)) continue;
        float z = c->transform().Position().z;
        float t = (z - origin.z) / d.z;
        if (t < 0 || t > distance) continue;
        Vec3 p = origin + d * t;
        if (!f->TestPoint({p.x, p.y})) continue;
        if (best.collider && (t > bestT || (t == bestT && c->InstanceId() >= best.collider->InstanceId()))) continue;
        best.collider = c;
        best.rigidbody = c->AttachedRigidbody();
        best.point = {p.x, p.y};
        best.normal = {0, 0};
        best.distance = t;
        best.fraction = t / distance;
        bestT = t;
    }
    m.found.clear();
    return best;
}

} // namespace Engine

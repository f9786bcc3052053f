/*
 * Turns the state of a Box2D world into a flat list of coloured line segments. Collect walks the
 * bodies with their fixtures, then the contacts, then the joints, and appends to lines_, which it
 * empties first, so the list shows a single moment. It only reads the world. The on/off switch is
 * one flag for the whole process, and Collect does not check it: the caller decides when to
 * rebuild.
 */
#include "Engine/Physics2D/PhysicsDebugDraw.h"
#include "Engine/Physics2D/PhysicsWorld2D.h"
#include <box2d/box2d.h>
#include <cmath>

namespace Engine {

namespace {
bool g_enabled = false;

const Color kDynamic{0.3f, 0.9f, 0.3f};
const Color kSleeping{0.55f, 0.55f, 0.55f};
const Color kKinematic{0.4f, 0.6f, 1.f};
const Color kStatic{0.9f, 0.9f, 0.9f};
const Color kTrigger{1.f, 0.9f, 0.2f};
const Color kContact{1.f, 0.25f, 0.2f};
const Color kJoint{0.9f, 0.3f, 0.9f};

Vec2 V(b2Vec2 v) { return {v.x, v.y}; }
} // namespace

bool PhysicsDebugDraw::Enabled() { return g_enabled; }
void PhysicsDebugDraw::SetEnabled(bool on) { g_enabled = on; }

void PhysicsDebugDraw::Collect(PhysicsWorld2D& world) {
    lines_.clear();
    b2World& w = world.Box2D();
    auto line = [&](b2Vec2 a, b2Vec2 b, Color c) { lines_.push_back({V(a), V(b), c}); };
    for (b2Body* body = w.GetBodyList(); body; body = body->GetNext()) {
        const b2Transform& xf = body->GetTransform();
        // The type is tested before the awake flag, so grey marks sleeping dynamic bodies only; a
        // kinematic body stays blue even when asleep.
        Color base = body->GetType() == b2_staticBody      ? kStatic
                     : body->GetType() == b2_kinematicBody ? kKinematic
                     : body->IsAwake()                     ? kDynamic
                                                           : kSleeping;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Color c = f->IsSensor() ? kTrigger : base;
            const b2Shape* s = f->GetShape();
            switch (s->GetType()) {
            case b2Shape::e_circle: {
                auto* cs = static_cast<const b2CircleShape*>(s);
                b2Vec2 center = b2Mul(xf, cs->m_p);
                const int n = 16;
                b2Vec2 prev = center + b2Vec2(cs->m_radius, 0);
                for (int i = 1; i <= n; ++i) {
                    // i = 4 gives a quarter turn, and i = 16 a full turn, which closes the outline
                    // on its starting point.
                    float a = 2.f * b2_pi * static_cast<float>(i) / n;
                    b2Vec2 p = center + cs->m_radius * b2Vec2(std::cos(a), std::sin(a));
                    line(prev, p, c);
                    prev = p;
                }
                line(center, center + cs->m_radius * xf.q.GetXAxis(), c); // shows the spin
                break;
            }
            case b2Shape::e_polygon: {
                auto* ps = static_cast<const b2PolygonShape*>(s);
                // The modulo closes the outline: with 4 vertices, i = 3 joins vertex 3 to vertex
                // 0.
                for (int i = 0; i < ps->m_count; ++i)
                    line(b2Mul(xf, ps->m_vertices[i]), b2Mul(xf, ps->m_vertices[(i + 1) % ps->m_count]), c);
                break;
            }
            case b2Shape::e_edge: {
                auto* es = static_cast<const b2EdgeShape*>(s);
                line(b2Mul(xf, es->m_vertex1), b2Mul(xf, es->m_vertex2), c);
                break;
            }
            case b2Shape::e_chain: {
                auto* ch = static_cast<const b2ChainShape*>(s);
                // Stops one short because a chain is open. A Box2D loop still closes, since it
                // stores its first vertex again at the end.
                for (int i = 0; i + 1 < ch->m_count; ++i)
                    line(b2Mul(xf, ch->m_vertices[i]), b2Mul(xf, ch->m_vertices[i + 1]), c);
                break;
            }
            default: break;
            }
        }
    }
    for (b2Contact* c = w.GetContactList(); c; c = c->GetNext()) {
        // Box2D also lists pairs whose bounding boxes merely overlap, and sensor contacts touch
        // without having any manifold points.
        if (!c->IsTouching() || c->GetManifold()->pointCount == 0) continue;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        for (int i = 0; i < c->GetManifold()->pointCount; ++i) {
            b2Vec2 p = wm.points[i];
            line(p - b2Vec2(0.05f, 0.05f), p + b2Vec2(0.05f, 0.05f), kContact);
            line(p - b2Vec2(0.05f, -0.05f), p + b2Vec2(0.05f, -0.05f), kContact);
            line(p, p + 0.3f * wm.normal, kContact);
        }
    }
    for (b2Joint* j = w.GetJointList(); j; j = j->GetNext()) {
        b2Vec2 a = j->GetAnchorA(), b = j->GetAnchorB();
        // Each body's origin is tied to its own anchor. The line between the anchors has length
        // only when the two are apart.
        line(j->GetBodyA()->GetPosition(), a, kJoint);
        line(a, b, kJoint);
        line(j->GetBodyB()->GetPosition(), b, kJoint);
    }
}

} // namespace Engine

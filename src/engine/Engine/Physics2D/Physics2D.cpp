/*
 * A static front for the current world's physics: each query looks the world up afresh and
 * forwards to its PhysicsWorld2D. With no current world, queries answer with nothing instead of
 * failing. The trigger switch and the layer matrix live in the shared settings and so work without
 * a world.
 */
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/PhysicsSettings2D.h"
#include "Engine/Physics2D/PhysicsWorld2D.h"

namespace Engine {

namespace {
// Null when no world is current; every caller has to test it.
PhysicsWorld2D* Current() {
    World* w = World::CurrentOrNull();
    return w ? &w->System<PhysicsWorld2D>() : nullptr;
}
} // namespace

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
    auto* p = Current();
    if (!p) return nullptr;
    // The last argument asks for a single result. Raycast's last argument has the opposite sense:
    // there true asks for all hits.
    auto v = p->OverlapCircle(center, radius, layerMask, true);
    return v.empty() ? nullptr : v.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask) {
    auto* p = Current();
    return p ? p->OverlapCircle(center, radius, layerMask, false) : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
    auto* p = Current();
    if (!p) return nullptr;
    auto v = p->OverlapPoint(point, layerMask, true);
    return v.empty() ? nullptr : v.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t layerMask) {
    auto* p = Current();
    return p ? p->OverlapPoint(point, layerMask, false) : std::vector<Collider2D*>{};
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    auto* p = Current();
    if (!p) return {};
    auto v = p->Raycast(origin, direction, distance, layerMask, false);
    // A miss is a default RaycastHit2D, not an error.
    return v.empty() ? RaycastHit2D{} : v.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    auto* p = Current();
    return p ? p->Raycast(origin, direction, distance, layerMask, true) : std::vector<RaycastHit2D>{};
}

RaycastHit2D Physics2D::GetRayIntersection(Vec3 origin, Vec3 direction, float distance, uint32_t layerMask) {
    auto* p = Current();
    return p ? p->RayIntersection(origin, direction, distance, layerMask) : RaycastHit2D{};
}

Vec2 Physics2D::Gravity() {
    auto* p = Current();
    // Without a world the configured gravity is the answer, while SetGravity has nothing to act on
    // and does nothing.
    return p ? p->Gravity() : PhysicsSettings2D::Get().gravity;
}

void Physics2D::SetGravity(Vec2 g) {
    if (auto* p = Current()) p->SetGravity(g);
}

bool Physics2D::QueriesHitTriggers() { return PhysicsSettings2D::Get().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool hit) { PhysicsSettings2D::Get().queriesHitTriggers = hit; }

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsSettings2D::Get().SetIgnoreLayerCollision(layerA, layerB, ignore);
    // Box2D does not look at filters again for existing contacts unless told to, so a changed
    // matrix needs this refilter.
    if (auto* p = Current()) p->RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    // The settings store which layers collide; the ignore question is the negation of that.
    return !PhysicsSettings2D::Get().LayersCollide(layerA, layerB);
}

uint32_t Physics2D::GetLayerCollisionMask(int layer) { return PhysicsSettings2D::Get().CollisionMask(layer); }

} // namespace Engine

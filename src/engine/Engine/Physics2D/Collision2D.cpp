/*
 * Works out contact points lazily from the pair's live Box2D contacts and caches them, so
 * listeners that never ask pay nothing. The cache is filled once, which is why the object must not
 * outlive the call that receives it.
 */
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics2D/Collider2D.h"
#include <box2d/box2d.h>

namespace Engine {

GameObject& Collision2D::gameObject() const { return collider->gameObject(); }
Transform& Collision2D::transform() const { return collider->transform(); }

const std::vector<ContactPoint2D>& Collision2D::Contacts() const {
    if (computed_) return contacts_;
    // Set before the source is looked at, so an empty answer is cached too.
    computed_ = true;
    contacts_.clear();
    auto* list = static_cast<const std::vector<b2Contact*>*>(source_);
    if (!list) return contacts_;
    for (b2Contact* c : *list) {
        if (!c->IsTouching()) continue;
        int n = c->GetManifold()->pointCount;
        if (n == 0) continue;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        // Box2D's normal points from fixture A to B; ours points into the receiver.
        bool ownIsB = reinterpret_cast<Collider2D*>(c->GetFixtureB()->GetUserData().pointer) == ownCollider;
        // With the receiver as fixture A above the ground as B, Box2D gives (0, -1) and the
        // receiver hears (0, 1).
        Vec2 normal = ownIsB ? Vec2{wm.normal.x, wm.normal.y} : Vec2{-wm.normal.x, -wm.normal.y};
        for (int i = 0; i < n; ++i) contacts_.push_back({{wm.points[i].x, wm.points[i].y}, normal, wm.separations[i]});
    }
    return contacts_;
}

Vec2 Collision2D::Normal() const {
    auto& c = Contacts();
    return c.empty() ? Vec2{} : c.front().normal;
}

} // namespace Engine

#pragma once
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Physics2D/RaycastHit2D.h"
#include <cstdint>
#include <vector>

class b2Fixture;
class b2World;

namespace Engine {

class Collider2D;
class PhysicsBodies2D;

/// Overlap and ray queries against a PhysicsWorld2D's colliders (Physics2D is the public face).
/// Each query first brings moved transforms into the simulation, so it sees this frame's poses.
class PhysicsQueries2D {
public:
    PhysicsQueries2D(b2World& b2, PhysicsBodies2D& bodies);

    std::vector<Collider2D*> OverlapCircle(Vec2 center, float radius, uint32_t mask, bool firstOnly);
    std::vector<Collider2D*> OverlapPoint(Vec2 point, uint32_t mask, bool firstOnly);
    std::vector<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask, bool all);
    RaycastHit2D RayIntersection(Vec3 origin, Vec3 direction, float distance, uint32_t mask);

private:
    b2World& b2_;
    PhysicsBodies2D& bodies_;
    std::vector<b2Fixture*> found_; // reused between queries
};

} // namespace Engine

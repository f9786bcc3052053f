#pragma once
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Physics2D/LayerMask.h"
#include "Engine/Physics2D/RaycastHit2D.h"
#include <cstdint>
#include <vector>

namespace Engine {

class Collider2D;

/// Queries and settings of the current world's 2D physics.
///
/// Rules (see docs/physics.md):
/// - Queries see triggers unless QueriesHitTriggers() is off (settings: "queriesHitTriggers").
/// - A ray ignores every collider that contains its origin, so a probe that starts inside or on its
///   own collider still finds what lies ahead.
/// - Only colliders in the simulation are found (enabled, active, on a simulated body).
/// - Several hits come in a fixed order: rays by distance, overlaps by collider creation order.
class Physics2D {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    /// Everything but "Ignore Raycast" (layer 2).
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);

    static Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                     uint32_t layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = DefaultRaycastLayers);
    /// First hit along direction (need not be unit) within distance.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = 1e6f,
                                uint32_t layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = 1e6f,
                                                uint32_t layerMask = DefaultRaycastLayers);
    /// A 3D ray (a camera's) against the 2D colliders, each lying in the plane z = its object's z:
    /// the nearest along the ray within distance. For an orthographic camera this is a point query
    /// ordered by depth.
    static RaycastHit2D GetRayIntersection(Vec3 origin, Vec3 direction, float distance = 1e6f,
                                           uint32_t layerMask = DefaultRaycastLayers);

    static Vec2 Gravity();
    static void SetGravity(Vec2 g);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    /// Changes the collision matrix for every world; existing contacts are re-filtered.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// Layers that collide with layer, as a mask.
    static uint32_t GetLayerCollisionMask(int layer);
};

} // namespace Engine

#pragma once
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Core/WorldSystem.h"
#include "Engine/Physics2D/PhysicsDebugDraw.h"
#include "Engine/Physics2D/RaycastHit2D.h"
#include <cstdint>
#include <memory>
#include <vector>

class b2World;

namespace Engine {

class World;
class Collider2D;
class Rigidbody2D;
class HingeJoint2D;

/// The world's 2D simulation over Box2D. Each fixed step: bring changed transforms, colliders and
/// joints into the simulation, step, write body poses back to their transforms, then deliver the
/// step's contact events to components (never from inside Box2D's callbacks). Game code may add,
/// remove, enable or move bodies and colliders from any hook, contact handlers included.
///
/// Contact events come from the touching state of each pair of colliders after the step: a pair
/// that started touching gets begin, one still touching gets stay (every step, asleep or not), one
/// that stopped gets end. Both colliders' objects hear it, and each collider's body object when that
/// is another object. A collider removed by disable, deactivation, a layer change or a body type
/// change ends its pairs after the next step; a destroyed collider ends them when it is destroyed.
class PhysicsWorld2D : public WorldSystem {
public:
    explicit PhysicsWorld2D(World& world);
    ~PhysicsWorld2D() override;

    /// Physics runs before the other systems' fixed steps.
    int Order() const override { return -1000; }
    void FixedStep() override;
    void LateFrame() override;
    void OnComponentDestroyed(Component& c) override;
    void OnObjectLayerChanged(GameObject& go) override;
    void OnWorldClear() override;

    Vec2 Gravity() const;
    void SetGravity(Vec2 g);
    /// Re-filters every contact (after a change of the collision matrix).
    void RefilterAll();
    int StepCount() const;
    /// Pairs of colliders touching after the last step.
    int TouchingPairCount() const;
    /// Bodies in the simulation, static colliders' own bodies included.
    int SimulatedBodyCount() const;
    PhysicsDebugDraw& DebugDraw();

    // Queries (Physics2D is the public face).
    std::vector<Collider2D*> OverlapCircle(Vec2 center, float radius, uint32_t mask, bool firstOnly);
    std::vector<Collider2D*> OverlapPoint(Vec2 point, uint32_t mask, bool firstOnly);
    std::vector<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask, bool all);
    RaycastHit2D RayIntersection(Vec3 origin, Vec3 direction, float distance, uint32_t mask);

    // Used by the physics components.
    void Register(Rigidbody2D& rb);
    void Unregister(Rigidbody2D& rb);
    void BodyTypeChanged(Rigidbody2D& rb);
    void Register(Collider2D& c);
    void Unregister(Collider2D& c);
    void MarkDirty(Collider2D& c);
    void Register(HingeJoint2D& j);
    void Unregister(HingeJoint2D& j);
    void Rebuild(HingeJoint2D& j);
    /// Builds what is pending (new or changed colliders, masses, joints).
    void Flush();
    /// Flush, then teleport bodies and re-pose colliders whose transforms changed.
    void SyncTransforms();
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    std::vector<Collider2D*> TouchingColliders(const Collider2D& c) const;
    b2World& Box2D();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Engine

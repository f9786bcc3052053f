#pragma once
#include "Engine/Core/Vec2.h"
#include <cstdint>
#include <vector>

class b2Body;
class b2Fixture;
class b2Shape;
class b2World;
struct b2FixtureDef;

namespace Engine {

class Collider2D;
class HingeJoint2D;
class Rigidbody2D;

/// The bodies, shapes and joints of a PhysicsWorld2D: makes Box2D bodies, fixtures and joints from
/// the physics components, keeps them where their transforms are, and writes the simulated poses
/// back after a step. Private to the physics world, which keeps the components' system pointers.
class PhysicsBodies2D {
public:
    explicit PhysicsBodies2D(b2World& b2);
    /// Whether Box2D may be given this pose: finite and within the bounds of docs/physics.md.
    static bool PoseInBounds(Vec2 position, float degrees);

    void Register(Rigidbody2D& rb);
    void Unregister(Rigidbody2D& rb);
    void BodyTypeChanged(Rigidbody2D& rb);
    /// Gives the collider its physics id on first use.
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
    /// After a step: every awake body's pose to its transform.
    void WriteBack();
    /// Re-filters a collider's fixtures after its object's layer changed.
    void Refilter(Collider2D& c);
    /// Unhooks every component from the simulation (the world is going away).
    void ReleaseAll();

    const std::vector<Rigidbody2D*>& Bodies() const { return bodies_; }

private:
    void DestroyFixtures(Collider2D& c);
    void DestroyOwnStatic(Collider2D& c);
    void WakeOverlapping(b2Fixture* f);
    void AddFixture(Collider2D& c, const b2Shape& shape, const b2FixtureDef& base);
    void AddPolygon(Collider2D& c, std::vector<Vec2> pts, const b2FixtureDef& fd, bool allowSplit = true);
    void BuildCollider(Collider2D& c);
    void RemoveFromDirty(Collider2D& c);
    void CreateBody(Rigidbody2D& rb);
    void ApplyMassAndSleep(Rigidbody2D& rb);
    void DestroyJoint(HingeJoint2D& j);
    void CreateJoint(HingeJoint2D& j);
    void DestroyJointsOn(b2Body* body);
    void SortBodies();
    /// Teleports every body whose transform was moved since the last sync.
    void SyncBodies();

    b2World& b2_;
    b2Body* ground_ = nullptr; // anchor of joints without a connected body
    std::vector<Rigidbody2D*> bodies_;
    bool bodiesSorted_ = true;
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> dirtyColliders_;
    std::vector<HingeJoint2D*> joints_;
    bool jointsDirty_ = false;
    bool anyMassDirty_ = false;
    uint32_t nextColliderId_ = 1;
    std::vector<b2Fixture*> found_; // reused by WakeOverlapping
};

} // namespace Engine

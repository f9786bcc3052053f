#pragma once
#include "Engine/Assets/DataAsset.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Physics2D/PhysicsMaterial2D.h"
#include "Engine/Reflection/Archive.h"
#include <cstdint>
#include <vector>

class b2Body;
class b2Fixture;

namespace Engine {

class Rigidbody2D;
class PhysicsWorld2D;

/// Base of the 2D collider shapes. A collider joins the nearest body at or above its object
/// (Rigidbody2D); with none it is static. Its geometry follows its own object's transform, scale
/// included, relative to that body. Tag and layer are those of its own object.
class Collider2D : public Component {
public:
    /// One primitive in the collider's local space (before its transform).
    struct Shape {
        enum class Kind { Circle, Polygon, Edge };
        Kind kind = Kind::Polygon;
        Vec2 center;              // circle
        float radius = 0;         // circle; edge thickness for edges
        std::vector<Vec2> points; // polygon outline or edge chain
        bool loop = false;        // edge chain closed
    };

    bool IsTrigger() const { return isTrigger_; }
    /// Switching trigger and solid while touching ends the pair's old kind of events and begins the new.
    void SetIsTrigger(bool trigger);
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    float Density() const { return density_; }
    void SetDensity(float density);
    PhysicsMaterial2D* SharedMaterial() const { return material_.Get(); }
    void SetSharedMaterial(PhysicsMaterial2D* material);

    /// The body this collider belongs to, or null for a static collider.
    Rigidbody2D* AttachedRigidbody() const { return attached_.Get(); }
    /// True when this collider exists in the simulation (enabled, active, with a simulated body).
    bool InSimulation() const { return !fixtures_.empty(); }
    /// Whether the world point lies inside this collider's shapes.
    bool OverlapPoint(Vec2 point) const;
    /// World-space bounds (min, max) of the collider's shapes; both zero when not in the simulation.
    void Bounds(Vec2& min, Vec2& max) const;
    /// Colliders touching this one now (as last reported by the simulation), in pair order.
    std::vector<Collider2D*> TouchingColliders() const;
    bool IsTouching(const Collider2D& other) const;

    /// The shapes in local space; subclasses describe their geometry here.
    virtual void GetShapes(std::vector<Shape>& out) const = 0;

    void Reflect(Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Subclasses call this when their geometry changes.
    void GeometryChanged();

private:
    friend class PhysicsWorld2D;
    friend class PhysicsBodies2D;
    friend class PhysicsContacts2D;
    bool isTrigger_ = false;
    Vec2 offset_;
    float density_ = 1.f;
    AssetRef<PhysicsMaterial2D> material_;

    // Simulation state, owned by PhysicsWorld2D.
    PhysicsWorld2D* system_ = nullptr;
    uint32_t physicsId_ = 0;
    bool registered_ = false;
    bool dirty_ = false;
    Handle<Rigidbody2D> attached_;
    b2Body* host_ = nullptr;      // body the fixtures are on
    b2Body* ownStatic_ = nullptr; // this collider's own static body when it has no Rigidbody2D
    std::vector<b2Fixture*> fixtures_;
    uint32_t syncedVersion_ = 0;
    bool inStep_ = false;                  // scratch of the pose write-back
    bool boundsWarned_ = false;            // a shape or pose out of the physics bounds was reported
    float affine_[6] = {0, 0, 0, 0, 0, 0}; // local -> host body frame, as built
};

} // namespace Engine

#pragma once
#include "Engine/Core/Vec2.h"
#include <vector>

namespace Engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;
class PhysicsWorld2D;

/// One point of a solid contact. The normal points from the other collider into the receiver's,
/// so a body resting on the ground hears a normal pointing up.
struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;
    /// Negative when the shapes overlap.
    float separation = 0;
};

/// A solid contact as heard by one side. Valid only during the call that receives it.
struct Collision2D {
    /// The collider that was hit (the other side) and its body (null when static).
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    /// The receiver's own collider and body.
    Collider2D* ownCollider = nullptr;
    Rigidbody2D* ownRigidbody = nullptr;
    /// Velocity of the other side relative to the receiver's. For begin it is taken before the
    /// step resolved the impact, so a landing hears its approach speed.
    Vec2 relativeVelocity;

    GameObject& gameObject() const;
    Transform& transform() const;
    /// Contact points now; empty for end events and touching that has no manifold.
    const std::vector<ContactPoint2D>& Contacts() const;
    int ContactCount() const { return static_cast<int>(Contacts().size()); }
    ContactPoint2D GetContact(int i) const { return Contacts().at(static_cast<size_t>(i)); }
    /// Normal of the first contact point (zero when there is none).
    Vec2 Normal() const;

private:
    friend class PhysicsContacts2D;
    const void* source_ = nullptr; // the pair's live contacts
    bool flip_ = false;            // receiver is the pair's second collider
    mutable bool computed_ = false;
    mutable std::vector<ContactPoint2D> contacts_;
};

} // namespace Engine

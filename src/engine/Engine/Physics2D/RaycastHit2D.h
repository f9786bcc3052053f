#pragma once
#include "Engine/Core/Vec2.h"

namespace Engine {

class Collider2D;
class Rigidbody2D;

/// Result of a ray query. Empty (no collider) when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Vec2 point;
    /// Unit normal of the surface hit, pointing back toward the ray's origin side.
    Vec2 normal;
    /// World units from the origin.
    float distance = 0;
    /// Share of the ray's length (0..1).
    float fraction = 0;

    explicit operator bool() const { return collider != nullptr; }
};

} // namespace Engine

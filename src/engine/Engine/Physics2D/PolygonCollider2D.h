#pragma once
#include "Engine/Physics2D/Collider2D.h"

namespace Engine {

/// A closed outline (any winding). Convex outlines of up to 8 corners are one shape; others are
/// split into triangles.
class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& Points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    void GetShapes(std::vector<Shape>& out) const override;
    void Reflect(Archive& ar) override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

} // namespace Engine

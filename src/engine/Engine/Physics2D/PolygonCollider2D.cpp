/*
 * Holds a polygon outline and supplies it, shifted by the collider's offset, as one shape; both
 * editing and loading the points finish by calling GeometryChanged.
 */
#include "Engine/Physics2D/PolygonCollider2D.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace Engine {

KELO_REGISTER_TYPE(PolygonCollider2D);

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    GeometryChanged();
}

void PolygonCollider2D::GetShapes(std::vector<Shape>& out) const {
    // Fewer than three points enclose no area, so no shape is added.
    if (points_.size() < 3) return;
    Shape s;
    s.kind = Shape::Kind::Polygon;
    s.points.reserve(points_.size());
    for (auto p : points_) s.points.push_back(p + Offset());
    out.push_back(std::move(s));
}

void PolygonCollider2D::Reflect(Archive& ar) {
    Collider2D::Reflect(ar);
    ar("points", points_);
    if (ar.Reading()) GeometryChanged();
}

} // namespace Engine

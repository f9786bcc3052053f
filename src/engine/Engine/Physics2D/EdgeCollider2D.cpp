/*
 * Describes a chain of points as one edge shape that carries its thickness and loop flag. Changes
 * are reported through GeometryChanged, and the split into single segments happens when the
 * fixtures are built.
 */
#include "Engine/Physics2D/EdgeCollider2D.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace Engine {

KELO_REGISTER_TYPE(EdgeCollider2D);

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    GeometryChanged();
}

void EdgeCollider2D::SetEdgeRadius(float r) {
    if (r == edgeRadius_) return;
    edgeRadius_ = r;
    GeometryChanged();
}

void EdgeCollider2D::SetLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    GeometryChanged();
}

void EdgeCollider2D::GetShapes(std::vector<Shape>& out) const {
    // One point makes no segment, so the collider then has no shape and stays out of the
    // simulation.
    if (points_.size() < 2) return;
    Shape s;
    s.kind = Shape::Kind::Edge;
    s.radius = edgeRadius_;
    s.loop = loop_;
    for (auto p : points_) s.points.push_back(p + Offset());
    out.push_back(std::move(s));
}

void EdgeCollider2D::Reflect(Archive& ar) {
    Collider2D::Reflect(ar);
    ar("points", points_);
    ar("edgeRadius", edgeRadius_);
    ar("loop", loop_);
    if (ar.Reading()) GeometryChanged();
}

} // namespace Engine

/*
 * Describes a circle by its offset and an unscaled radius; scale is applied later, when the
 * fixture is built. A changed radius or an archive read reports through GeometryChanged.
 */
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace Engine {

KELO_REGISTER_TYPE(CircleCollider2D);

void CircleCollider2D::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    GeometryChanged();
}

void CircleCollider2D::GetShapes(std::vector<Shape>& out) const {
    Shape s;
    s.kind = Shape::Kind::Circle;
    s.center = Offset();
    s.radius = radius_;
    out.push_back(std::move(s));
}

void CircleCollider2D::Reflect(Archive& ar) {
    Collider2D::Reflect(ar);
    ar("radius", radius_);
    if (ar.Reading()) GeometryChanged();
}

} // namespace Engine

/*
 * Turns a size and an offset into one four-corner polygon in local space. A changed size, or any
 * read from an archive, goes through GeometryChanged so that the fixtures get rebuilt.
 */
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace Engine {

KELO_REGISTER_TYPE(BoxCollider2D);

void BoxCollider2D::SetSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    GeometryChanged();
}

void BoxCollider2D::GetShapes(std::vector<Shape>& out) const {
    Vec2 h{size_.x * 0.5f, size_.y * 0.5f};
    Vec2 o = Offset();
    Shape s;
    s.kind = Shape::Kind::Polygon;
    // Size (2, 1) at offset (1, 0) spans x 0 to 2 and y -0.5 to 0.5.
    s.points = {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    out.push_back(std::move(s));
}

void BoxCollider2D::Reflect(Archive& ar) {
    Collider2D::Reflect(ar);
    ar("size", size_);
    if (ar.Reading()) GeometryChanged();
}

} // namespace Engine

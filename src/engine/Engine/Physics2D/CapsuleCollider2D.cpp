/*
 * Describes a capsule as two end circles plus, when there is a straight part, a core polygon
 * between them. Size and direction only take effect through GetShapes, so each change to either
 * calls GeometryChanged to have the fixtures built again.
 */
#include "Engine/Physics2D/CapsuleCollider2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <algorithm>

namespace Engine {

KELO_REGISTER_TYPE(CapsuleCollider2D);

void CapsuleCollider2D::SetSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    GeometryChanged();
}

void CapsuleCollider2D::SetDirection(Direction d) {
    if (d == direction_) return;
    direction_ = d;
    GeometryChanged();
}

void CapsuleCollider2D::GetShapes(std::vector<Shape>& out) const {
    // Box2D has no capsule: a core box between two end circles.
    Vec2 o = Offset();
    bool vertical = direction_ == Direction::Vertical;
    float across = vertical ? size_.x : size_.y;
    float along = vertical ? size_.y : size_.x;
    float r = std::max(0.f, across * 0.5f);
    // The default vertical size (0.5, 1) gives r 0.25 and half 0.25. Size (2, 1) gives r 1 and
    // half clamped to 0, so both circles coincide at the offset and the core is left out.
    float half = std::max(0.f, along * 0.5f - r); // half length of the straight part
    Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    Vec2 side = vertical ? Vec2{1, 0} : Vec2{0, 1};
    for (float sgn : {-1.f, 1.f}) {
        Shape c;
        c.kind = Shape::Kind::Circle;
        c.center = o + axis * (sgn * half);
        c.radius = r;
        out.push_back(std::move(c));
    }
    if (half > 0) {
        Shape b;
        b.kind = Shape::Kind::Polygon;
        b.points = {o - axis * half - side * r, o - axis * half + side * r, o + axis * half + side * r,
                    o + axis * half - side * r};
        out.push_back(std::move(b));
    }
}

void CapsuleCollider2D::Reflect(Archive& ar) {
    Collider2D::Reflect(ar);
    ar("size", size_);
    ar("direction", direction_);
    if (ar.Reading()) GeometryChanged();
}

} // namespace Engine

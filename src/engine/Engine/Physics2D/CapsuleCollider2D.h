#pragma once
#include "Engine/Physics2D/Collider2D.h"

namespace Engine {

/// A capsule fitted in a size box: round ends along its direction (vertical by default).
class CapsuleCollider2D : public Collider2D {
public:
    enum class Direction { Vertical = 0, Horizontal = 1 };
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d);
    void GetShapes(std::vector<Shape>& out) const override;
    void Reflect(Archive& ar) override;

private:
    Vec2 size_{0.5f, 1.f};
    Direction direction_ = Direction::Vertical;
};

} // namespace Engine

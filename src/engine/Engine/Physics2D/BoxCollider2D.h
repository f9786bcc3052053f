#pragma once
#include "Engine/Physics2D/Collider2D.h"

namespace Engine {

/// A rectangle of size (world units before scale) centred on the offset.
class BoxCollider2D : public Collider2D {
public:
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);
    void GetShapes(std::vector<Shape>& out) const override;
    void Reflect(Archive& ar) override;

private:
    Vec2 size_{1, 1};
};

} // namespace Engine

#pragma once
#include "Engine/Physics2D/Collider2D.h"

namespace Engine {

/// A circle centred on the offset. Under a non-uniform scale the radius follows the larger axis.
class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    void GetShapes(std::vector<Shape>& out) const override;
    void Reflect(Archive& ar) override;

private:
    float radius_ = 0.5f;
};

} // namespace Engine

#pragma once
#include "Engine/Physics2D/Collider2D.h"

namespace Engine {

/// An open (or, with loop, closed) chain of two-sided segments, for terrain. edgeRadius thickens it.
class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& Points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    float EdgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float r);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    void GetShapes(std::vector<Shape>& out) const override;
    void Reflect(Archive& ar) override;

private:
    std::vector<Vec2> points_{{-0.5f, 0.f}, {0.5f, 0.f}};
    float edgeRadius_ = 0;
    bool loop_ = false;
};

} // namespace Engine

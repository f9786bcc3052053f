#pragma once
#include "Engine/Core/Vec2.h"

namespace Engine {

/// An axis-aligned rectangle in canvas units (origin bottom-left, y up).
struct UIRect {
    Vec2 min, max;
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

} // namespace Engine

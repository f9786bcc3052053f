/*
 * Breaks closed outlines into single segments and appends them to the shared line list.
 */
#include "Engine/Render/DebugLines.h"
#include <cmath>

namespace Engine {

void DebugLines::AddPolygon(const std::vector<Vec2>& points, Color color) {
    // The modulo joins the last point back to the first; an empty list adds nothing.
    for (size_t i = 0; i < points.size(); ++i) Add(points[i], points[(i + 1) % points.size()], color);
}

void DebugLines::AddCircle(Vec2 center, float radius, Color color, int segments) {
    // Three is the fewest that enclose an area, and this also keeps the division below from
    // hitting zero.
    if (segments < 3) segments = 3;
    Vec2 prev = center + Vec2{radius, 0};
    for (int i = 1; i <= segments; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        Vec2 p = center + Vec2{std::cos(a) * radius, std::sin(a) * radius};
        Add(prev, p, color);
        prev = p;
    }
}

} // namespace Engine

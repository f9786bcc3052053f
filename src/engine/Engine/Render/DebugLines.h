#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Core/Vec2.h"
#include <vector>

namespace Engine {

/// World-space lines drawn over everything by the main camera for one frame, then cleared.
/// Debug views (the physics shapes, the camera confiner) add to it during the frame.
class DebugLines {
public:
    struct Line {
        Vec2 a, b;
        Color color;
    };
    static void Add(Vec2 a, Vec2 b, Color color) { lines_.push_back({a, b, color}); }
    /// A closed outline.
    static void AddPolygon(const std::vector<Vec2>& points, Color color);
    static void AddCircle(Vec2 center, float radius, Color color, int segments = 24);
    static const std::vector<Line>& Lines() { return lines_; }
    static void Clear() { lines_.clear(); }
    /// Lines are only kept while enabled (a flag, so a frame with the view off costs nothing).
    static bool Enabled() { return enabled_; }
    static void SetEnabled(bool e) { enabled_ = e; }
    /// Width of the drawn lines in pixels.
    static float PixelWidth() { return pixelWidth_; }

private:
    static inline std::vector<Line> lines_;
    static inline bool enabled_ = false;
    static inline float pixelWidth_ = 2;
};

} // namespace Engine

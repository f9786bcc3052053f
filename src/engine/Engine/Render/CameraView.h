#pragma once
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Render/RenderBackend.h"

namespace Engine {

/// What one camera sees this frame: the world rectangle and the pixel rectangle it maps to.
struct CameraView {
    Vec2 center;
    float halfHeight = 5, halfWidth = 5;
    PixelRect pixels; // origin top-left of the target
    float pixelsPerUnit = 72;
    float time = 0; // scaled seconds, for animated effects

    Vec2 ToPixels(Vec2 world) const {
        return {static_cast<float>(pixels.x) + (world.x - (center.x - halfWidth)) * pixelsPerUnit,
                static_cast<float>(pixels.y) + ((center.y + halfHeight) - world.y) * pixelsPerUnit};
    }
    bool Overlaps(Vec2 min, Vec2 max) const {
        return max.x >= center.x - halfWidth && min.x <= center.x + halfWidth && max.y >= center.y - halfHeight &&
               min.y <= center.y + halfHeight;
    }
};

} // namespace Engine

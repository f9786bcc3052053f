/*
 * Holds the points and style of a line that the owner edits freely and Draw reads each time. Fewer
 * than two points or a width of zero or less draws nothing, so emptying the list is enough to hide
 * the line.
 */
#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Render/Renderer.h"
#include <vector>

namespace Engine {

/// A polyline of a given width (world units), in world space or in its object's space.
class LineRenderer final : public Renderer {
public:
    void Reflect(Archive& ar) override;
    void Draw(DrawBatcher& batch, const CameraView& view) override;

    int PositionCount() const { return static_cast<int>(points_.size()); }
    // A negative count empties the line; growing keeps the existing points.
    void SetPositionCount(int n) { points_.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    // Throws std::out_of_range on a bad index, negative ones included, whereas SetPosition grows
    // the list or ignores the call.
    Vec3 GetPosition(int i) const { return points_.at(static_cast<size_t>(i)); }
    void SetPosition(int i, Vec3 p);
    void SetPositions(const std::vector<Vec3>& p) { points_ = p; }
    const std::vector<Vec3>& Positions() const { return points_; }
    float Width() const { return width_; }
    void SetWidth(float w) { width_ = w; }
    /// Same colour at both ends.
    void SetColor(Color c) { startColor_ = endColor_ = c; }
    Color StartColor() const { return startColor_; }
    Color EndColor() const { return endColor_; }
    void SetColors(Color start, Color end) {
        startColor_ = start;
        endColor_ = end;
    }
    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool w) { useWorldSpace_ = w; }

private:
    std::vector<Vec3> points_;
    float width_ = 0.1f;
    Color startColor_ = Color::White(), endColor_ = Color::White();
    // While true, moving the object leaves the line where it is.
    bool useWorldSpace_ = true;
    bool loop_ = false;
};

} // namespace Engine

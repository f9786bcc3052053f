/*
 * Turns a list of points into a coloured ribbon. Draw brings the points to world space, repeats
 * the first one if the line loops, places a vertex on each side of every point and hands the strip
 * to the batcher. Nothing is cached between draws, so a change made through Reflect or a setter
 * shows at the next one.
 */
#include "Engine/Render/LineRenderer.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Render/CameraView.h"
#include "Engine/Render/DrawBatcher.h"
#include <algorithm>

namespace Engine {

KELO_REGISTER_TYPE(LineRenderer).Op("SetWidth", &LineRenderer::SetWidth);

void LineRenderer::Reflect(Archive& ar) {
    ar("positions", points_);
    ar("width", width_);
    ar("startColor", startColor_);
    ar("endColor", endColor_);
    if (ar.Listing()) ar("color", startColor_);
    // One "color" key sets both ends. It is read after startColor and endColor, so it wins over
    // them.
    if (ar.Reading() && ar.Node() && ar.Node()->contains("color")) {
        ar("color", startColor_);
        endColor_ = startColor_;
    }
    ar("useWorldSpace", useWorldSpace_);
    ar("loop", loop_);
    ReflectRenderer(ar);
}

void LineRenderer::SetPosition(int i, Vec3 p) {
    if (i < 0) return;
    // Setting index 4 on an empty line makes five points.
    if (static_cast<size_t>(i) >= points_.size()) points_.resize(static_cast<size_t>(i) + 1);
    points_[static_cast<size_t>(i)] = p;
}

void LineRenderer::Draw(DrawBatcher& batch, const CameraView& view) {
    if (points_.size() < 2 || width_ <= 0) return;
    std::vector<Vec2> pts;
    pts.reserve(points_.size() + 1);
    for (auto& p : points_) {
        Vec3 w = useWorldSpace_ ? p : transform().TransformPoint(p);
        pts.push_back({w.x, w.y});
    }
    if (loop_) pts.push_back(pts.front());
    size_t n = pts.size();
    float half = width_ * 0.5f;
    // Mitred joins: each point is offset along the average normal of its two segments.
    std::vector<RenderVertex> verts;
    verts.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        Vec2 dPrev = i > 0 ? (pts[i] - pts[i - 1]).Normalized() : Vec2{};
        Vec2 dNext = i + 1 < n ? (pts[i + 1] - pts[i]).Normalized() : Vec2{};
        Vec2 d = (dPrev + dNext).Normalized();
        // The two directions cancel where the line doubles back and are zero for repeated points,
        // so one segment's direction, or +x, stands in to give a usable normal.
        if (d.SqrLength() == 0) d = dPrev.SqrLength() > 0 ? dPrev : (dNext.SqrLength() > 0 ? dNext : Vec2{1, 0});
        Vec2 normal{-d.y, d.x};
        Vec2 segNormal = dNext.SqrLength() > 0 ? Vec2{-dNext.y, dNext.x} : Vec2{-dPrev.y, dPrev.x};
        // Dividing by the cosine of half the turn keeps the width through a corner: a 90 degree
        // turn gives 0.707, so the offset is 1.41 times half. The floor of 0.25 limits a sharp
        // spike to 4 times half.
        float cosA = std::max(0.25f, Vec2::Dot(normal, segNormal));
        Vec2 off = normal * (half / cosA);
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        Color c = Color::Lerp(startColor_, endColor_, t);
        verts.push_back(DrawBatcher::Vertex(view.ToPixels(pts[i] + off), {0, 0}, c));
        verts.push_back(DrawBatcher::Vertex(view.ToPixels(pts[i] - off), {0, 0}, c));
    }
    // Two vertices per point make a grid one cell wide.
    batch.Grid(nullptr, verts, 1, static_cast<int>(n) - 1);
}

} // namespace Engine

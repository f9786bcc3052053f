/*
 * Converts points between screen pixels and canvas units. Screen-space canvases only divide or
 * multiply by ScaleFactor, while world-space ones go through the main camera and the object's
 * transform, and so depend on a camera being there.
 */
#include "Engine/UI/Canvas.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"
#include <cmath>

namespace Engine {

KELO_REGISTER_TYPE(Canvas);

void Canvas::Reflect(Archive& ar) {
    int mode = static_cast<int>(mode_);
    ar("renderMode", mode);
    // Any stored value other than 1 becomes ScreenSpace.
    mode_ = mode == 1 ? RenderMode::WorldSpace : RenderMode::ScreenSpace;
    ar("referenceResolution", referenceResolution_);
    ar("matchWidthOrHeight", match_);
    ar("sortingOrder", sortingOrder_);
    ar("size", size_);
}

float Canvas::ScaleFactor() const {
    if (mode_ == RenderMode::WorldSpace) return 1;
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // Sizes that aren't positive have no usable ratio or logarithm, so the scale falls back to 1.
    if (w <= 0 || h <= 0 || referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1;
    // Blend in log space so that matching halfway treats doubling width and height alike.
    float lw = std::log2(w / referenceResolution_.x), lh = std::log2(h / referenceResolution_.y);
    float m = match_ < 0 ? 0 : match_ > 1 ? 1 : match_;
    // A 3840x1080 screen against 1920x1080 gives lw = 1 and lh = 0; a match of 0.5 yields 2^0.5,
    // about 1.41.
    return std::pow(2.f, lw + (lh - lw) * m);
}

UIRect Canvas::RootRect() const {
    if (mode_ == RenderMode::WorldSpace) return {size_ * -0.5f, size_ * 0.5f};
    float s = ScaleFactor();
    return {{0, 0}, {Screen::Width() / s, Screen::Height() / s}};
}

bool Canvas::ScreenToCanvas(Vec2 screen, Vec2& out) const {
    if (mode_ == RenderMode::ScreenSpace) {
        out = screen / ScaleFactor();
        return true;
    }
    Camera* cam = Camera::Main();
    if (!cam) return false;
    Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    // Uses the object's own z, so the depth the camera returned is ignored.
    Vec3 local = transform().InverseTransformPoint({w.x, w.y, transform().Position().z});
    out = {local.x, local.y};
    return true;
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    if (mode_ == RenderMode::ScreenSpace) return p * ScaleFactor();
    Camera* cam = Camera::Main();
    // Without a camera the point comes back unconverted.
    if (!cam) return p;
    Vec3 w = transform().TransformPoint({p.x, p.y, 0});
    Vec3 s = cam->WorldToScreenPoint(w);
    return {s.x, s.y};
}

} // namespace Engine

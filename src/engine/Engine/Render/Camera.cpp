/*
 * Converts points between world, viewport and screen space for an orthographic camera and
 * describes its view for drawing. PixelRect turns the normalised viewport into pixels, and the
 * aspect ratio, the screen conversions and View all build on it. Point conversions measure against
 * the current Screen size, while View uses the target size it is given. Only the transform's
 * position enters the maths, not its rotation or scale.
 */
#include "Engine/Render/Camera.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Render/Screen.h"
#include <cmath>

namespace Engine {

KELO_REGISTER_TYPE(Camera).Op("SetOrthographicSize", &Camera::SetOrthographicSize);

void Camera::Reflect(Archive& ar) {
    ar("orthographicSize", orthographicSize_);
    ar("backgroundColor", backgroundColor_);
    ar("viewportPosition", viewportPosition_);
    ar("viewportSize", viewportSize_);
    ar("depth", depth_);
    ar("clear", clear_);
}

void Camera::SetViewport(Vec2 position, Vec2 size) {
    viewportPosition_ = position;
    viewportSize_ = size;
}

void Camera::PixelRect(int screenW, int screenH, int& x, int& y, int& w, int& h) const {
    // Halves round away from zero: 0.5 of 1921 pixels gives 961.
    x = Mathf::SaturateToInt(std::round(viewportPosition_.x * static_cast<float>(screenW)));
    y = Mathf::SaturateToInt(std::round(viewportPosition_.y * static_cast<float>(screenH)));
    w = Mathf::SaturateToInt(std::round(viewportSize_.x * static_cast<float>(screenW)));
    h = Mathf::SaturateToInt(std::round(viewportSize_.y * static_cast<float>(screenH)));
}

float Camera::Aspect() const {
    int x, y, w, h;
    PixelRect(Screen::Width(), Screen::Height(), x, y, w, h);
    return h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 0.f;
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
    Vec3 c = transform().Position();
    // Size is half the visible height. With size 5 and aspect 1.6 the half width is 8, so viewport
    // x 0.75 lands 4 units right of the centre.
    float halfH = orthographicSize_, halfW = orthographicSize_ * Aspect();
    return {c.x + (vp.x * 2 - 1) * halfW, c.y + (vp.y * 2 - 1) * halfH, c.z + vp.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 c = transform().Position();
    float halfH = orthographicSize_, halfW = orthographicSize_ * Aspect();
    // A zero-sized view maps everything to its centre rather than dividing by zero.
    float vx = halfW > 0 ? (world.x - c.x) / (2 * halfW) + 0.5f : 0.5f;
    float vy = halfH > 0 ? (world.y - c.y) / (2 * halfH) + 0.5f : 0.5f;
    return {vx, vy, world.z - c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    int x, y, w, h;
    PixelRect(Screen::Width(), Screen::Height(), x, y, w, h);
    // The result is not clamped, so points outside the rectangle fall outside 0..1. An empty
    // rectangle maps to the centre.
    float vx = w > 0 ? (screen.x - static_cast<float>(x)) / static_cast<float>(w) : 0.5f;
    float vy = h > 0 ? (screen.y - static_cast<float>(y)) / static_cast<float>(h) : 0.5f;
    return ViewportToWorldPoint({vx, vy, screen.z});
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    int x, y, w, h;
    PixelRect(Screen::Width(), Screen::Height(), x, y, w, h);
    Vec3 vp = WorldToViewportPoint(world);
    return {static_cast<float>(x) + vp.x * static_cast<float>(w), static_cast<float>(y) + vp.y * static_cast<float>(h),
            vp.z};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    // Depth 0 puts the origin at the camera's own z; the direction is the same for every pixel
    // because the projection is parallel.
    Vec3 p = ScreenToWorldPoint({screen.x, screen.y, 0});
    return {p, {0, 0, 1}};
}

CameraView Camera::View(int targetW, int targetH) const {
    CameraView v;
    int x, y, w, h;
    PixelRect(targetW, targetH, x, y, w, h);
    // Flips to a top-left origin: on a 1080 pixel target, a lower half with y 0 and height 540
    // starts at row 540.
    v.pixels = {x, targetH - y - h, w, h};
    Vec3 c = transform().Position();
    v.center = {c.x, c.y};
    v.halfHeight = orthographicSize_;
    // Taken from this target's rectangle rather than Aspect(), which would use the screen's size.
    v.halfWidth = h > 0 ? orthographicSize_ * static_cast<float>(w) / static_cast<float>(h) : 0.f;
    // A height of 1080 pixels at size 5 gives 108 pixels per unit.
    v.pixelsPerUnit = orthographicSize_ > 0 ? static_cast<float>(h) / (2 * orthographicSize_) : 0.f;
    return v;
}

Camera* Camera::Main() {
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : w->FindObjectsOfType<Camera>()) {
        // Skipped before the tag test, so a disabled camera is not chosen even when tagged. The
        // result is null when no camera is enabled.
        if (!c->IsActiveAndEnabled()) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

} // namespace Engine

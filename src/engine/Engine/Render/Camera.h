#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Render/CameraView.h"

namespace Engine {

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

/// An orthographic camera looking along +z. Screen points are pixels with the origin at the
/// bottom-left of the screen; viewport points are 0..1 over the camera's viewport.
class Camera final : public Component {
public:
    void Reflect(Archive& ar) override;

    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    /// Width / height of the camera's pixel rectangle; 0 while it has no height.
    float Aspect() const;
    Color BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }
    /// Normalised viewport rectangle (x, y from the bottom-left, width, height).
    Vec2 ViewportPosition() const { return viewportPosition_; }
    Vec2 ViewportSize() const { return viewportSize_; }
    void SetViewport(Vec2 position, Vec2 size);
    float Depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    bool ClearsBackground() const { return clear_; }

    /// The camera's rectangle on a screen of the given pixel size (origin bottom-left).
    void PixelRect(int screenW, int screenH, int& x, int& y, int& w, int& h) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Ray ScreenPointToRay(Vec3 screen) const;
    /// What this camera sees on a target of this size (origin top-left pixels for drawing).
    CameraView View(int targetW, int targetH) const;

    /// The camera tagged "MainCamera", else the first enabled camera of the current world.
    static Camera* Main();

private:
    float orthographicSize_ = 5;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 1};
    Vec2 viewportPosition_{0, 0}, viewportSize_{1, 1};
    float depth_ = 0;
    bool clear_ = true;
};

} // namespace Engine

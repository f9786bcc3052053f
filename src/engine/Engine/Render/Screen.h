#pragma once

namespace Engine {

/// Size of the drawable view in pixels (the window's drawable area, or the off-screen target).
/// Screen points have their origin at the bottom-left corner with y up, as the game code expects.
class Screen {
public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    /// Drawable pixels per window point (2 on a high-DPI display).
    static float DpiScale() { return dpiScale_; }
    static bool FullScreen() { return fullScreen_; }
    /// Width / height, or 0 while the view has no height (a minimised window).
    static float Aspect() { return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 0.f; }

    // Set by the window (and by tests).
    static void SetSize(int width, int height);
    static void SetDpiScale(float s) { dpiScale_ = s > 0 ? s : 1.f; }
    static void SetFullScreenFlag(bool f) { fullScreen_ = f; }

private:
    static inline int width_ = 1280, height_ = 720;
    static inline float dpiScale_ = 1.f;
    static inline bool fullScreen_ = false;
};

} // namespace Engine

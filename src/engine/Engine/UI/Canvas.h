#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/UI/UIRect.h"

namespace Engine {

/// The root of a UI. Screen-space canvases cover the screen and are scaled from a reference
/// resolution (matching its width, its height or a blend); world-space canvases stand in the scene,
/// one canvas unit being one world unit times the object's scale.
class Canvas : public Behaviour {
public:
    enum class RenderMode { ScreenSpace = 0, WorldSpace = 1 };
    void Reflect(Archive& ar) override;

    RenderMode Mode() const { return mode_; }
    void SetMode(RenderMode m) { mode_ = m; }
    Vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 r) { referenceResolution_ = r; }
    /// 0 matches the width, 1 the height.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = m; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o) { sortingOrder_ = o; }
    /// World-space canvases: size in canvas units.
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 s) { size_ = s; }

    /// Screen pixels per canvas unit (screen space).
    float ScaleFactor() const;
    /// The whole canvas in canvas units: from (0,0) on screen; centred on the object in the world.
    UIRect RootRect() const;
    /// A screen point (pixels from the bottom left) in canvas units; false if it misses the canvas plane.
    bool ScreenToCanvas(Vec2 screen, Vec2& out) const;
    /// A canvas point in screen pixels.
    Vec2 CanvasToScreen(Vec2 p) const;

private:
    RenderMode mode_ = RenderMode::ScreenSpace;
    Vec2 referenceResolution_{1920, 1080};
    float match_ = 0.5f;
    int sortingOrder_ = 0;
    Vec2 size_{4, 3};
};

} // namespace Engine

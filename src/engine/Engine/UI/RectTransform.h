#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/UI/UIRect.h"

namespace Engine {

class Canvas;

/// Places a UI element in its parent's rectangle: anchors (0..1 of the parent), a pivot (0..1 of
/// itself), a size beyond the anchors' span and a position of the pivot from the anchors. The
/// object's transform scale scales the element about its pivot (scale tweens work on UI too).
class RectTransform : public Component {
public:
    void Reflect(Archive& ar) override;

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 p) { pivot_ = p; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 s) { sizeDelta_ = s; }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }

    /// The rectangle in the root canvas's units.
    UIRect CanvasRect() const;
    /// The nearest canvas at or above this object.
    Canvas* GetCanvas() const;

private:
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    Vec2 anchoredPosition_{};
};

} // namespace Engine

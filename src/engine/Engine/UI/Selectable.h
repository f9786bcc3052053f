#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Graphic.h"
#include <vector>

namespace Engine {

/// A UI element the player can press and select (buttons, input fields). It shows one of four looks
/// on its target graphic (normal, highlighted or selected, pressed, disabled) and is navigated to
/// with the arrow keys or a gamepad: explicitly set neighbours first, else the nearest one that way.
class Selectable : public Behaviour {
public:
    Selectable();
    ~Selectable() override;
    void Reflect(Archive& ar) override;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    /// Interactable, enabled, active and not inside a non-interactable canvas group.
    bool IsInteractable() const;
    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* g) { targetGraphic_.Reset(g); }

    void Select();
    bool IsSelected() const;
    bool IsPressed() const { return pressed_; }

    Selectable* FindSelectableOnUp() const;
    Selectable* FindSelectableOnDown() const;
    Selectable* FindSelectableOnLeft() const;
    Selectable* FindSelectableOnRight() const;
    void SetNavigation(Selectable* up, Selectable* down, Selectable* left = nullptr, Selectable* right = nullptr);

    // Called by the event system.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    /// Return, Enter, Space or the gamepad's bottom button while selected.
    virtual void OnSubmit() {}

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

    static const std::vector<Selectable*>& All();

private:
    Selectable* FindInDirection(Vec2 dir) const;
    bool interactable_ = true;
    Handle<Graphic> targetGraphic_;
    Color normalColor_ = Color::White();
    Color highlightedColor_{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
    AssetRef<Sprite> pressedSprite_, disabledSprite_;
    Handle<Selectable> selectOnUp_, selectOnDown_, selectOnLeft_, selectOnRight_;
    bool pressed_ = false, hovered_ = false;
};

} // namespace Engine

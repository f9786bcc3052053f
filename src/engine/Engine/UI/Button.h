#pragma once
#include "Engine/Reflection/CallbackList.h"
#include "Engine/UI/Selectable.h"

namespace Engine {

/// Clicks when pressed and released over it, or submitted while selected, if interactable.
/// onClick holds the authored entries and any listeners added in code.
class Button : public Selectable {
public:
    void Reflect(Archive& ar) override;
    CallbackList onClick;
    /// Runs the click (as a click would, so not when the button is not interactable).
    void Press();
    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override { Press(); }
};

} // namespace Engine

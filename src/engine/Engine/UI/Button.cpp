/*
 * Pointer clicks and submits both go through Press, which invokes onClick only while the button is
 * interactable.
 */
#include "Engine/UI/Button.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace Engine {

KELO_REGISTER_TYPE(Button)
    .Op("Press", &Button::Press)
    .Op("Select", &Button::Select)
    .Op("SetInteractable", &Button::SetInteractable);

void Button::Reflect(Archive& ar) {
    // Base fields go through the archive first.
    Selectable::Reflect(ar);
    ar("onClick", onClick);
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

} // namespace Engine

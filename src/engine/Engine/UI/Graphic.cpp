/*
 * Combines a graphic's own colour, its tint and the group alpha into the colour to draw; the tint
 * is run-time state and is not archived.
 */
#include "Engine/UI/Graphic.h"
#include "Engine/Core/GameObject.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

void Graphic::Reflect(Archive& ar) {
    ar("color", color_);
    ar("raycastTarget", pointerTarget_);
}

// Looked up on each call.
RectTransform* Graphic::Rect() const { return gameObject().GetComponent<RectTransform>(); }

Color Graphic::DrawColor() const {
    Engine::Color c{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

} // namespace Engine

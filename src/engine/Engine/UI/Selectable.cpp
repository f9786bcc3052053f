/*
 * Keeps pressed and hovered flags from the pointer hooks and turns them into a tint and sprite in
 * OnLateFrame. The selection itself belongs to the current event system, so it is asked each time
 * and may be absent. Navigation uses an explicit link when set, and otherwise scans a process-wide
 * list of selectables.
 */
#include "Engine/UI/Selectable.h"
#include "Engine/Core/GameObject.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include <algorithm>

namespace Engine {

namespace {
std::vector<Selectable*>& Registry() {
    // Never destroyed, so a selectable in a world torn down by a static destructor can still leave it.
    static auto* all = new std::vector<Selectable*>;
    return *all;
}
} // namespace

// Listed from construction to destruction, whether enabled or not, so users of All() must filter.
Selectable::Selectable() { Registry().push_back(this); }
Selectable::~Selectable() { std::erase(Registry(), this); }
const std::vector<Selectable*>& Selectable::All() { return Registry(); }

void Selectable::Reflect(Archive& ar) {
    ar("interactable", interactable_);
    ar("targetGraphic", targetGraphic_);
    ar("normalColor", normalColor_);
    ar("highlightedColor", highlightedColor_);
    ar("pressedColor", pressedColor_);
    ar("disabledColor", disabledColor_);
    ar("pressedSprite", pressedSprite_);
    ar("disabledSprite", disabledSprite_);
    ar("selectOnUp", selectOnUp_);
    ar("selectOnDown", selectOnDown_);
    ar("selectOnLeft", selectOnLeft_);
    ar("selectOnRight", selectOnRight_);
}

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject());
}

void Selectable::Select() {
    if (auto* es = EventSystem::Current()) es->SetSelected(this);
}
bool Selectable::IsSelected() const {
    auto* es = EventSystem::Current();
    return es && es->CurrentSelected() == this;
}

// Null clears a link and gives that direction back to the search.
void Selectable::SetNavigation(Selectable* up, Selectable* down, Selectable* left, Selectable* right) {
    selectOnUp_.Reset(up);
    selectOnDown_.Reset(down);
    selectOnLeft_.Reset(left);
    selectOnRight_.Reset(right);
}

Selectable* Selectable::FindInDirection(Vec2 dir) const {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return nullptr;
    Vec2 from = rt->CanvasRect().Center();
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : All()) {
        if (s == this || !s->IsInteractable()) continue;
        auto* ort = s->gameObject().GetComponent<RectTransform>();
        // Only elements with the same nearest canvas compare, since their centres share units.
        if (!ort || ort->GetCanvas() != rt->GetCanvas()) continue;
        Vec2 d = ort->CanvasRect().Center() - from;
        float along = Vec2::Dot(d, dir);
        // Drops what lies behind or exactly sideways. An equal centre gives 0 too, so the division
        // below never sees a zero distance.
        if (along <= 0) continue;
        // Prefer what lies straight that way and close: along / distance² is large for both.
        float score = along / d.SqrLength();
        // Going right, a centre at (100, 0) scores 0.01, one at (60, 60) about 0.008 and one at
        // (40, 40) 0.0125, so a near diagonal can win. Ties keep the earlier registered.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

// A set link is returned without the interactable check that the search makes.
Selectable* Selectable::FindSelectableOnUp() const { return selectOnUp_ ? selectOnUp_.Get() : FindInDirection({0, 1}); }
Selectable* Selectable::FindSelectableOnDown() const {
    return selectOnDown_ ? selectOnDown_.Get() : FindInDirection({0, -1});
}
Selectable* Selectable::FindSelectableOnLeft() const {
    return selectOnLeft_ ? selectOnLeft_.Get() : FindInDirection({-1, 0});
}
Selectable* Selectable::FindSelectableOnRight() const {
    return selectOnRight_ ? selectOnRight_.Get() : FindInDirection({1, 0});
}

void Selectable::OnPointerDown(const PointerEventData&) { pressed_ = true; }
void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }
void Selectable::OnPointerEnter(const PointerEventData&) { hovered_ = true; }
void Selectable::OnPointerExit(const PointerEventData&) { hovered_ = false; }

void Selectable::OnEnable() {
    // An authored graphic is kept; only an empty link falls back to one on this object.
    if (!targetGraphic_)
        if (auto* g = gameObject().GetComponent<Graphic>()) targetGraphic_.Reset(g);
}

void Selectable::OnDisable() {
    // Inactive components get no pointer hooks, so an up or exit would be missed and the old look
    // would return on enabling.
    pressed_ = hovered_ = false;
    // IsSelected is true only with a current event system, so the pointer is not null here.
    if (IsSelected()) EventSystem::Current()->SetSelected(nullptr);
}

void Selectable::OnLateFrame() {
    Graphic* g = targetGraphic_.Get();
    if (!g) return;
    bool usable = IsInteractable();
    // The first match wins: disabled, pressed, highlighted, normal. A selected element looks
    // highlighted even without a pointer.
    Color tint = !usable                      ? disabledColor_
                 : pressed_                   ? pressedColor_
                 : (hovered_ || IsSelected()) ? highlightedColor_
                                              : normalColor_;
    g->SetTint(tint);
    // A null override makes the image show its own sprite, which also covers a pressed or disabled
    // sprite left unset.
    if (auto* img = dynamic_cast<Image*>(g))
        img->SetOverrideSprite(!usable ? disabledSprite_.Get() : pressed_ ? pressedSprite_.Get() : nullptr);
}

} // namespace Engine

/*
 * Turns touches on four on-screen buttons into a direction. OnFrame clears the buttons' Active
 * flags, casts a ray from the camera through each touch and sets the flag of the button it hits;
 * GetCurrentControlVector adds up those flags, so it reflects the latest OnFrame. Any of three
 * event channels can trigger Hide, which shrinks the buttons away.
 */
#include "Controls/VirtualGamepad.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Pointer.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Flow/PlayerApp.h"

namespace Input {

using namespace Engine;

// The default curve is a straight line, so the shrinking advances evenly with time.
VirtualGamepad::VirtualGamepad() : hideProgression(AnimationCurve::Linear(0, 0, 1, 1)) {}

void VirtualGamepad::Reflect(Archive& ar) {
    ar("dashboardBackButtonClicked", dashboardBackButtonClicked);
    ar("androidBackButtonDown", androidBackButtonDown);
    ar("playerTriggeredExit", playerTriggeredExit);
    ar("leftButton", leftButton);
    ar("rightButton", rightButton);
    ar("upButton", upButton);
    ar("downButton", downButton);
    ar("raycastCamera", raycastCamera);
    ar("raycastLayerMask", raycastLayerMask);
    ar("raycastDistance", raycastDistance);
    ar("hideDuration", hideDuration);
    ar("hideProgression", hideProgression);
    ar("hideTargetScale", hideTargetScale);
}

void VirtualGamepad::OnEnable() {
    for (auto* ch : {dashboardBackButtonClicked.Get(), androidBackButtonDown.Get(), playerTriggeredExit.Get()})
        if (ch) ch->RegisterAction(this, "Hide", [this] { Hide(); });
}

void VirtualGamepad::OnDisable() {
    // The owner and the name "Hide" must match those used in OnEnable, or the action stays
    // registered.
    for (auto* ch : {dashboardBackButtonClicked.Get(), androidBackButtonDown.Get(), playerTriggeredExit.Get()})
        if (ch) ch->UnregisterAction(this, "Hide");
}

bool VirtualGamepad::Drawn() const {
    for (auto* b : {leftButton.Get(), rightButton.Get(), upButton.Get(), downButton.Get()}) {
        // One enabled sprite under one active button is enough for the pad to count as drawn.
        if (!b || !b->gameObject().ActiveInHierarchy()) continue;
        for (auto* r : b->gameObject().GetComponentsInChildren<SpriteRenderer>())
            if (r->Enabled()) return true;
    }
    return false;
}

std::vector<PointerState> VirtualGamepad::Touches() const {
    // Fingers in every phase. The mouse stands in for a finger only where the pad is drawn (touch
    // devices): on the desktop a click anywhere would be a touch off the buttons, a (0, 0) that
    // stops Kelo under the arrow keys and counts as his first move.
    bool mouse = Drawn();
    std::vector<PointerState> out;
    for (auto& p : Pointer::All())
        if (p.isTouch || (mouse && (p.held || p.releasedThisFrame))) out.push_back(p);
    return out;
}

bool VirtualGamepad::AnyTouch() const { return !Touches().empty(); }

void VirtualGamepad::OnFrame() {
    VirtualGamepadButton* buttons[] = {leftButton.Get(), rightButton.Get(), upButton.Get(), downButton.Get()};
    // Cleared before the early returns, so lifting the last finger or losing the camera leaves no
    // button active.
    for (auto* b : buttons)
        if (b) b->Active = false;
    auto touches = Touches();
    if (touches.empty()) return;
    Camera* cam = raycastCamera ? raycastCamera.Get() : Camera::Main();
    if (!cam) return;
    for (auto& t : touches) {
        Ray ray = cam->ScreenPointToRay({t.position.x, t.position.y, 0});
        raycastHit = Physics2D::GetRayIntersection(ray.origin, ray.direction, raycastDistance, raycastLayerMask);
        if (!raycastHit) continue;
        GameObject& hit = raycastHit.collider->gameObject();
        if (!hit.CompareTag(PlayerApp::Tags::VirtualGamepadButton)) continue;
        for (auto* b : buttons) {
            // The collider has to sit on the button's own object; a hit on a tagged child does not
            // count.
            if (b && &b->gameObject() == &hit) {
                b->Active = true;
                break;
            }
        }
    }
}

// No value means no touch at all, while (0, 0) means a touch off the buttons or opposite buttons
// cancelling out. Left and up together give (-1, 1), which is not normalised.
std::optional<Vec2> VirtualGamepad::GetCurrentControlVector() const {
    if (!AnyTouch()) return std::nullopt;
    Vec2 v{0, 0};
    if (leftButton && leftButton->Active) v = v + Vec2{-1, 0};
    if (rightButton && rightButton->Active) v = v + Vec2{1, 0};
    if (upButton && upButton->Active) v = v + Vec2{0, 1};
    if (downButton && downButton->Active) v = v + Vec2{0, -1};
    return v;
}

void VirtualGamepad::Hide() {
    // Several channels may fire for the same exit, and a second sequence would start again from
    // full scale.
    if (hidden) return;
    StartSequence(HideSequence());
    hidden = true;
}

void VirtualGamepad::SetButtonsScale(float s) {
    for (auto* b : {leftButton.Get(), rightButton.Get(), upButton.Get(), downButton.Get()})
        if (b) b->transform().SetLocalScale({s, s, s});
}

Sequence VirtualGamepad::HideSequence() {
    float t = 0;
    // A duration of zero or less skips the animation and with it the division. With a duration of
    // 0.5, a linear curve and a target scale of 0.2, the scale at 0.25 s is 0.6.
    while (t <= hideDuration && hideDuration > 0) {
        float p = Mathf::Clamp01(hideProgression.Evaluate(t / hideDuration));
        SetButtonsScale(Mathf::LerpUnclamped(1.f, hideTargetScale, p));
        co_await NextFrame{};
        t += Time::DeltaTime();
    }
    // Ends at zero whatever hideTargetScale is, so the buttons vanish even if the shrinking stops
    // at a visible size.
    SetButtonsScale(0);
}

KELO_REGISTER_TYPE_AS(VirtualGamepadButton, "VirtualGamepadButton");
KELO_REGISTER_TYPE_AS(VirtualGamepad, "VirtualGamepad").Op("Hide", &VirtualGamepad::Hide);

} // namespace Input

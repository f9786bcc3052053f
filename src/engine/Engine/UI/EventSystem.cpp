/*
 * Turns pointer state into hook calls on components, and key or stick presses into selection
 * changes, once per frame. Each pointer is tested against the canvases from the top down, the
 * graphic found is traced up to a handler, and the world picker is asked only when no UI was hit.
 * The result is compared with what that pointer hovered and pressed before, which decides the
 * enter, exit, up and click calls. Pointers go before navigation, so a press has already moved the
 * selection when the keys are read. Hovered, pressed and selected objects are kept as handles
 * because the hooks run game code between frames and calls.
 */
#include "Engine/UI/EventSystem.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/World.h"
#include "Engine/Input/Gamepad.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Input/Pointer.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/PointerEventTrigger.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Selectable.h"
#include <algorithm>

namespace Engine {

KELO_REGISTER_TYPE(EventSystem);

namespace {
EventSystem* g_current = nullptr;

// Writes world only on a hit; with no main camera or nothing under the ray it returns null and
// leaves world as it was.
GameObject* PhysicsPick(Vec2 screen, Vec2& world) {
    Camera* cam = Camera::Main();
    if (!cam) return nullptr;
    Ray ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
    RaycastHit2D hit = Physics2D::GetRayIntersection(ray.origin, ray.direction);
    if (!hit) return nullptr;
    world = hit.point;
    return &hit.collider->gameObject();
}
EventSystem::WorldPicker g_picker = PhysicsPick;

/// Graphics of a canvas in drawing order (parents before children, siblings in order).
void CollectTargets(Transform& t, std::vector<Graphic*>& out) {
    GameObject& go = t.gameObject();
    // An inactive object ends the walk for its whole branch, not just for itself.
    if (!go.ActiveInHierarchy()) return;
    for (auto* g : go.GetComponents<Graphic>())
        if (g->Enabled() && g->PointerTarget()) out.push_back(g);
    for (auto* c : t.Children()) {
        if (c->gameObject().GetComponent<Canvas>()) continue; // nested canvases are visited on their own
        CollectTargets(*c, out);
    }
}

// Climbs from the graphic to the nearest object, itself included, that has a Selectable or a
// PointerEventTrigger, so a click on a button's label reaches the button. Whether that component
// is enabled is not looked at here; Send skips inactive ones.
GameObject* HandlerOf(GameObject* go) {
    for (Transform* t = &go->transform(); t; t = t->Parent()) {
        GameObject& o = t->gameObject();
        if (o.GetComponent<Selectable>() || o.GetComponent<PointerEventTrigger>()) return &o;
        if (o.GetComponent<Canvas>() && !t->Parent()) break;
    }
    return nullptr;
}
} // namespace

EventSystem::EventSystem() { SetExecutionOrder(-1000); }

EventSystem* EventSystem::Current() { return g_current; }
// A null picker brings back the physics default, so g_picker always holds something to call and
// PickWorld needs no check.
void EventSystem::SetWorldPicker(WorldPicker picker) { g_picker = picker ? std::move(picker) : PhysicsPick; }
GameObject* EventSystem::PickWorld(Vec2 screen, Vec2& world) { return g_picker(screen, world); }

void EventSystem::OnEnable() { g_current = this; }
// The last system enabled is the current one; the test keeps an older one from clearing a newer
// one when it is disabled.
void EventSystem::OnDisable() {
    if (g_current == this) g_current = nullptr;
}

EventSystem::Hit EventSystem::RaycastUI(Vec2 screen) const {
    std::vector<Canvas*> canvases;
    for (Canvas* c : gameObject().world().FindObjectsOfType<Canvas>())
        if (c->IsActiveAndEnabled()) canvases.push_back(c);
    // Topmost first: screen canvases above world ones, higher sorting order above lower.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        // Mode decides before order: a screen canvas at order 0 comes before a world canvas at
        // order 10. Full ties keep the order in which the canvases were found.
        bool sa = a->Mode() == Canvas::RenderMode::ScreenSpace, sb = b->Mode() == Canvas::RenderMode::ScreenSpace;
        if (sa != sb) return sa;
        return a->SortingOrder() > b->SortingOrder();
    });
    Hit hit;
    for (Canvas* c : canvases) {
        Vec2 p;
        if (!c->ScreenToCanvas(screen, p)) continue;
        std::vector<Graphic*> targets;
        CollectTargets(c->transform(), targets);
        // Later graphics draw over earlier ones, so the search runs backwards and the first match
        // is the topmost.
        for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
            Graphic* g = *it;
            RectTransform* rt = g->Rect();
            if (!rt || !rt->CanvasRect().Contains(p)) continue;
            // Skipping here rather than returning lets the search go on to graphics below, then
            // lower canvases, and finally leaves overUI false so the world gets the pointer.
            if (!CanvasGroup::EffectiveBlocksPointer(g->gameObject())) continue;
            hit.overUI = true;
            hit.uiElement = &g->gameObject();
            hit.uiTarget = HandlerOf(hit.uiElement);
            return hit;
        }
    }
    return hit;
}

bool EventSystem::IsPointerOverUI() const {
    // Casts afresh for each pointer on every call instead of reading the tracks, so the answer
    // fits the UI as it is now.
    for (auto& p : Pointer::All())
        if (RaycastUI(p.position).overUI) return true;
    return false;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    for (auto& p : Pointer::All())
        if (p.id == pointerId) return RaycastUI(p.position).overUI;
    return false;
}

Selectable* EventSystem::CurrentSelected() const { return selected_.Get(); }
GameObject* EventSystem::CurrentSelectedGameObject() const { return selected_ ? &selected_->gameObject() : nullptr; }

void EventSystem::SetSelected(Selectable* s) {
    Selectable* old = selected_.Get();
    if (old == s) return;
    // The handle changes before either hook runs, so IsSelected is already false inside OnDeselect
    // and true inside OnSelect. Selecting the current element again returned above and calls
    // nothing.
    selected_.Reset(s);
    if (old) World::SafeCall(old, "deselect", [&] { old->OnDeselect(); });
    if (s) World::SafeCall(s, "select", [&] { s->OnSelect(); });
}

void EventSystem::SetSelectedGameObject(GameObject* go) { SetSelected(go ? go->GetComponent<Selectable>() : nullptr); }

void EventSystem::Send(GameObject* target, PointerEventData& data, void (Component::*hook)(const PointerEventData&)) {
    if (!target || !target->Alive()) return;
    // A hook may add, remove or destroy components, so the loop walks a snapshot of handles
    // instead of the live list and checks each one again just before its call.
    std::vector<Handle<Component>> comps;
    for (auto& c : target->Components()) comps.emplace_back(c.get());
    for (auto& h : comps) {
        Component* c = h.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        World::SafeCall(c, "pointer event", [&] { (c->*hook)(data); });
    }
}

void EventSystem::OnFrame() {
    ProcessPointers();
    ProcessNavigation();
}

void EventSystem::ProcessPointers() {
    auto pointers = Pointer::All();
    // Pointers that have vanished, such as a lifted finger, get an exit on whatever they still
    // hovered. The data carries only the id, since there is no position left to report.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool present = std::any_of(pointers.begin(), pointers.end(), [&](auto& p) { return p.id == it->first; });
        if (present) {
            ++it;
            continue;
        }
        PointerEventData d;
        d.pointerId = it->first;
        Send(it->second.hovered.Get(), d, &Component::OnPointerExit);
        it = pointers_.erase(it);
    }
    for (auto& p : pointers) {
        // A pointer seen for the first time gets an empty track here, so its first target counts
        // as newly entered.
        PointerTrack& track = pointers_[p.id];
        Hit ui = RaycastUI(p.position);
        PointerEventData d;
        d.pointerId = p.id;
        d.isTouch = p.isTouch;
        d.position = p.position;
        d.overUI = ui.overUI;
        // A graphic without a handler still sets overUI, so the target stays null and the world
        // behind it is not asked.
        GameObject* target = ui.uiTarget;
        if (!ui.overUI) target = PickWorld(p.position, d.worldPosition);

        // A finger is over something only while it touches; the mouse hovers.
        bool touching = !p.isTouch || p.held || p.pressedThisFrame || p.releasedThisFrame;
        GameObject* hover = touching ? target : nullptr;
        // Exit goes out before enter, and pointerEnter is still null in the exit's data. Moving
        // from A to B gives A an exit, then B an enter.
        if (hover != track.hovered.Get()) {
            Send(track.hovered.Get(), d, &Component::OnPointerExit);
            track.hovered.Reset(hover);
            d.pointerEnter = hover;
            Send(hover, d, &Component::OnPointerEnter);
        }
        // Also needed when the hover did not change, because the branch above was skipped then.
        d.pointerEnter = hover;

        if (p.pressedThisFrame) {
            // Remembered until release, which may come many frames later, to decide who gets the
            // up and whether it was a click.
            track.pressed.Reset(target);
            track.pressPosition = p.position;
            d.pressPosition = p.position;
            d.pointerPress = target;
            Send(target, d, &Component::OnPointerDown);
            // Pressing selects what can be selected and clears the selection otherwise.
            Selectable* s = target ? target->GetComponent<Selectable>() : nullptr;
            // Only the target's own Selectable counts, so pressing a plain trigger, a world object
            // or nothing clears the selection. Pressing the selected element changes nothing, and
            // a field being edited keeps its focus.
            SetSelected(s && s->IsInteractable() ? s : nullptr);
        }
        if (p.releasedThisFrame) {
            GameObject* pressed = track.pressed.Get();
            d.pressPosition = track.pressPosition;
            d.pointerPress = pressed;
            // Up goes to the object that was pressed, wherever the pointer is now. Press A, drag
            // to B and release: A gets the up, and nobody gets a click.
            Send(pressed, d, &Component::OnPointerUp);
            if (pressed && pressed == target) Send(pressed, d, &Component::OnPointerClick);
            track.pressed.Reset();
            // A lifted finger hovers nothing, so its exit follows the up and click. Clearing the
            // handle keeps the next frame from sending a second exit.
            if (p.isTouch) {
                Send(track.hovered.Get(), d, &Component::OnPointerExit);
                track.hovered.Reset();
            }
        }
    }
}

void EventSystem::ProcessNavigation() {
    Selectable* sel = selected_.Get();
    if (!sel) return;
    // This runs before the field's own frame call, so the Return that ends an edit is seen while
    // the field still has focus and does not reopen it.
    if (auto* field = dynamic_cast<InputField*>(sel); field && field->IsFocused()) return; // it takes the keys
    Vec2 stick = Gamepad::LeftStick();
    bool stickNow = stick.Length() >= 0.5f;
    // Only the frame in which the stick passes half its range counts as a push; holding it moves
    // one step, and it must fall below 0.5 before the next.
    bool stickPush = stickNow && !stickHeld_;
    stickHeld_ = stickNow;
    Selectable* next = nullptr;
    // The stick's larger axis picks the direction and an exact diagonal goes sideways: (0.3, 0.8)
    // moves up, (0.6, 0.6) moves right.
    if (Keyboard::GetKeyDown("Up") || Gamepad::GetButtonDown("dpup") || (stickPush && stick.y > std::abs(stick.x)))
        next = sel->FindSelectableOnUp();
    else if (Keyboard::GetKeyDown("Down") || Gamepad::GetButtonDown("dpdown") ||
             (stickPush && -stick.y > std::abs(stick.x)))
        next = sel->FindSelectableOnDown();
    else if (Keyboard::GetKeyDown("Left") || Gamepad::GetButtonDown("dpleft") ||
             (stickPush && -stick.x >= std::abs(stick.y)))
        next = sel->FindSelectableOnLeft();
    else if (Keyboard::GetKeyDown("Right") || Gamepad::GetButtonDown("dpright") ||
             (stickPush && stick.x >= std::abs(stick.y)))
        next = sel->FindSelectableOnRight();
    // A move uses up the frame, so a submit key pressed together with it is ignored. With no
    // neighbour that way, submit is still checked.
    if (next) {
        SetSelected(next);
        return;
    }
    if (Keyboard::GetKeyDown("Return") || Keyboard::GetKeyDown("Keypad Enter") || Keyboard::GetKeyDown("Space") ||
        Gamepad::GetButtonDown("a"))
        if (sel->IsInteractable()) World::SafeCall(sel, "submit", [&] { sel->OnSubmit(); });
}

} // namespace Engine

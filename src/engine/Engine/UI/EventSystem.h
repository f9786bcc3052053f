#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Vec2.h"
#include "Engine/UI/PointerEventData.h"
#include <functional>
#include <map>

namespace Engine {

class Selectable;
class GameObject;

/// Routes each pointer (every finger and the mouse) to the topmost UI element under it, and when
/// no UI is there to the world collider under it (through the world picker: by default a 2D
/// physics ray from the main camera). Targets get the pointer hooks of Component: down, up,
/// click (pressed and released over the same target), enter and exit. Also keeps the current
/// selection and moves it with the arrow keys and the gamepad; Return, Enter, Space or the
/// gamepad's bottom button submit the selected element.
///
/// Runs at the start of the frame calls, so game code sees this frame's clicks in its frame call.
class EventSystem : public Behaviour {
public:
    EventSystem();
    static EventSystem* Current();

    /// Given a screen point, the world object under it (and the world point), or null.
    using WorldPicker = std::function<GameObject*(Vec2 screen, Vec2& world)>;
    static void SetWorldPicker(WorldPicker picker);
    static GameObject* PickWorld(Vec2 screen, Vec2& world);

    /// The UI element that takes the pointer at this screen point: the handler (selectable or
    /// pointer-event trigger) of the topmost pointer target, the target itself when it has none.
    struct Hit {
        GameObject* uiTarget = nullptr;
        GameObject* uiElement = nullptr; // the graphic hit
        bool overUI = false;
    };
    Hit RaycastUI(Vec2 screen) const;
    /// Any pointer (or this one) is over a UI element that catches the pointer.
    bool IsPointerOverUI() const;
    bool IsPointerOverUI(int pointerId) const;

    Selectable* CurrentSelected() const;
    GameObject* CurrentSelectedGameObject() const;
    void SetSelected(Selectable* s);
    void SetSelectedGameObject(GameObject* go);

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    struct PointerTrack {
        Handle<GameObject> hovered, pressed;
        Vec2 pressPosition;
    };
    void ProcessPointers();
    void ProcessNavigation();
    void Send(GameObject* target, PointerEventData& data, void (Component::*hook)(const PointerEventData&));
    std::map<int, PointerTrack> pointers_;
    Handle<Selectable> selected_;
    bool stickHeld_ = false;
};

} // namespace Engine

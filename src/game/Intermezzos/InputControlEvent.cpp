/*
 * Turns movement input into an event for pushing right. The controls live from OnCreate to
 * OnDestroy and are enabled and disabled together with the component.
 */
#include "Intermezzos/InputControlEvent.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <cmath>

KELO_REGISTER_TYPE_AS(Intermezzos::InputControlEvent, "InputControlEvent");

namespace Intermezzos {

void InputControlEvent::Reflect(Engine::Archive& ar) { ar("OnInputHorizontalAxisRight", OnInputHorizontalAxisRight); }

void InputControlEvent::OnCreate() {
    // If the controls cannot be made, the pointer stays null and the checks in the other methods
    // leave the component idle instead of failing the scene.
    try {
        playerControls = std::make_unique<Input::PlayerControls>();
        playerControls->LevelSelection().SetCallbacks(this);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("InputControlEvent: no controls (") + e.what() + ")");
        playerControls.reset();
    }
}

void InputControlEvent::OnEnable() {
    if (playerControls) playerControls->Enable();
}

void InputControlEvent::OnDisable() {
    if (playerControls) playerControls->Disable();
}

void InputControlEvent::OnDestroy() {
    // The controls were given a pointer to this object, so it is taken back before they go.
    if (playerControls) playerControls->LevelSelection().SetCallbacks(nullptr);
    playerControls.reset();
}

void InputControlEvent::OnMovement(const Input::PlayerControls::CallbackContext& context) {
    ControlVector = context.ReadVector2();
    // Right must be the stronger direction: (0.8, 0.3) invokes the event, while (0.3, 0.8), (-0.8,
    // 0.3) and an even (0.5, 0.5) do not.
    if (std::fabs(ControlVector.x) > std::fabs(ControlVector.y) && ControlVector.x > 0)
        OnInputHorizontalAxisRight.Invoke();
}

} // namespace Intermezzos

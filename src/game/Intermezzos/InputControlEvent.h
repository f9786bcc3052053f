#pragma once
#include "Controls/PlayerControls.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Reflection/CallbackList.h"
#include <memory>

namespace Intermezzos {

/// Turns a push to the right on the keyboard or a gamepad ("LevelSelection" movement) into a callback.
class InputControlEvent : public Engine::Behaviour, public Input::PlayerControls::ILevelSelectionActions {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnMovement(const Input::PlayerControls::CallbackContext& context) override;

    Engine::CallbackList OnInputHorizontalAxisRight;
    Engine::Vec2 ControlVector{0, 0};

private:
    std::unique_ptr<Input::PlayerControls> playerControls;
};

} // namespace Intermezzos

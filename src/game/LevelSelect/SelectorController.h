#pragma once
#include "Controls/PlayerControls.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Reflection/Archive.h"
#include <memory>

class Entry;
class Selector;

/// Turns the level-selection actions (keys, gamepad, on-screen pad) into walks and confirmations.
class SelectorController : public Engine::Behaviour, public Input::PlayerControls::ILevelSelectionActions {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    bool ConfirmationNowAccepted() const;
    bool MovementNowAccepted() const;
    void SelectionConfirmed();
    void SelectionChangeAttempt(int direction);
    void SelectionChangeAttempt(Entry* newEntry);
    void OnMovement(const Input::PlayerControls::CallbackContext& context) override;
    /// The judgement of one movement value (what OnMovement does with the action's value).
    void OnMovementValue(Engine::Vec2 value);

    Engine::Handle<Selector> selector;
    Engine::Vec2 ControlVector;

private:
    std::unique_ptr<Input::PlayerControls> playerControls;
};

/*
 * Declares the component that hands clicks on the back button to the map controller, which decides
 * whether to leave.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/UI/Button.h"

class LevelSelect;

/// The map's on-screen back button.
class LevelSelectGUI : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void BackButtonOnClickHandler();

    Engine::Handle<LevelSelect> levelSelect;
    Engine::Handle<Engine::Button> backButton;
};

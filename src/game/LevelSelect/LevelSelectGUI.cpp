/*
 * Connects the on-screen back button to LevelSelect::OnBackButtonClicked, which the Android back
 * button also reaches, so the rules for refusing to leave are kept there. With either handle unset
 * a click has no effect.
 */
#include "LevelSelect/LevelSelectGUI.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "LevelSelect/LevelSelect.h"

KELO_REGISTER_TYPE(LevelSelectGUI).Op("BackButtonOnClickHandler", &LevelSelectGUI::BackButtonOnClickHandler);

void LevelSelectGUI::Reflect(Engine::Archive& ar) {
    ar("levelSelect", levelSelect);
    ar("backButton", backButton);
}

void LevelSelectGUI::OnCreate() {
    if (backButton)
        backButton->onClick.AddListener(this, "LevelSelectGUI.BackButtonOnClickHandler",
                                        [this] { BackButtonOnClickHandler(); });
}

void LevelSelectGUI::BackButtonOnClickHandler() {
    if (levelSelect) levelSelect->OnBackButtonClicked();
}

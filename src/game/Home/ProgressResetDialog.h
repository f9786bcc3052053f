/*
 * Passes a yes or no from two buttons to the callback given to Show, and lets its owner ask
 * through Opened whether the question is still up.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/UI/Button.h"
#include "Home/Overlay.h"
#include "ZelmLib/ScreenFader/ScreenFaderManager.h"
#include <functional>

namespace Home {

// Home.h includes this header, so Home is only declared here to avoid a circular include.
class Home;

/// "Start again?" with a confirm and a cancel button over a dimmed screen.
class ProgressResetDialog : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;

    void Show(std::function<void(bool)> onDecision);
    void Hide();
    bool Opened() const { return opened_; }

    void OnConfirmClicked();
    void OnCancelClicked();

    Engine::AssetRef<ZelmLib::ScreenFader::ScreenFaderManager> screenFaderManager;
    // Used for its sound database; without it the clicks are silent.
    Engine::Handle<Home> parentHome;
    Engine::Handle<Overlay> overlay;
    Engine::Handle<Engine::Button> confirmButton;
    Engine::Handle<Engine::Button> cancelButton;

private:
    bool Fading() const;
    void SetButtonsInteractable(bool interactable);
    std::function<void(bool)> onDecisionCallback_;
    bool opened_ = false;
};

} // namespace Home

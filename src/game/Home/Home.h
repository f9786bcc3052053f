#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/UI/Button.h"
#include "Flow/SoundDatabaseSO.h"
#include "Home/ProgressResetDialog.h"
#include "ZelmLib/AndroidBack/AndroidBackEvent.h"
#include "ZelmLib/Core/EventSO.h"
#include "ZelmLib/Music/MusicTrack.h"
#include "ZelmLib/ScreenFader/ScreenFaderManager.h"

namespace Home {

/// The title screen: picks the button set from the progress, starts a new game or continues,
/// offers a progress reset, and sends the app to the background on the back button.
class Home : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    /// Follows a login or logout made while the screen is up (the options overlay stays over it).
    void OnFrame() override;

    void NewGame();
    void Continue();
    void ProgressResetDialogCallback(bool progressResetConfirmed);
    void UpdateUIState(bool continueAvailable);
    void UpdateLoginClaimState();

    void OnPlayButtonClicked();
    void OnContinueButtonClicked();
    void OnPlayAgainButtonClicked();
    void OnAndroidBackButtonDown();

    Engine::AssetRef<SoundDatabaseSO> soundDatabase;
    Engine::AssetRef<ZelmLib::ScreenFader::ScreenFaderManager> screenFaderManager;
    Engine::AssetRef<ZelmLib::Core::EventSO> proceed;
    Engine::Handle<ZelmLib::AndroidBack::AndroidBackEvent> androidBackEvent;
    float fadeOutLength = 1.5f;
    Engine::Handle<Engine::GameObject> loginClaimGO;
    Engine::Handle<ProgressResetDialog> progressResetDialog;
    Engine::Handle<Engine::GameObject> contentsetNew;
    Engine::Handle<Engine::Button> playButton;
    Engine::Handle<Engine::GameObject> contentsetNewAndConti;
    Engine::Handle<Engine::Button> continueButton;
    Engine::Handle<Engine::Button> playAgainButton;
    /// The home screen's own tune; None stops whatever plays.
    ZelmLib::Music::MusicTrack musicTrack = ZelmLib::Music::MusicTrack::None;

private:
    ZelmLib::ScreenFader::ScreenFader* Fader() const;
    /// Clicks wait while the dialog is open or a fade runs.
    bool Busy() const;
    void Leave(void (*load)());
    static bool PortalUserLogged();
    bool claimShown_ = false; // the hint has been set for the user state below
    bool claimLogged_ = false;
};

} // namespace Home

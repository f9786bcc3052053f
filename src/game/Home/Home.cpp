/*
 * Runs the title screen from the first frame to the change of scene. Both button sets start
 * hidden; OnFirstFrame picks one from the progress in memory or from the answer of LoadGameState,
 * then sets the music and the fade-in. Button clicks pass the Busy check before they act. NewGame
 * and Continue differ only in the scene they load: both go through Leave, which raises proceed,
 * fades out and then loads. A confirmed reset clears the progress first and ends in NewGame.
 */
#include "Home/Home.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Scenes/SceneManager.h"
#include "Flow/CloudGameDataSync.h"
#include "Flow/GameController.h"
#include "Flow/GameState.h"
#include "Flow/PlayerApp.h"
#include "ZelmLib/CommonSound/CommonSound.h"
#include "ZelmLib/Music/Music.h"
#include "ZelmLib/Music/PersistentAudio.h"
#include "ZelmLib/ScreenFader/ScreenFader.h"

KELO_REGISTER_TYPE_AS(Home::Home, "Home")
    .Op("NewGame", &Home::Home::NewGame)
    .Op("Continue", &Home::Home::Continue)
    .Op("OnPlayButtonClicked", &Home::Home::OnPlayButtonClicked)
    .Op("OnContinueButtonClicked", &Home::Home::OnContinueButtonClicked)
    .Op("OnPlayAgainButtonClicked", &Home::Home::OnPlayAgainButtonClicked)
    .Op("OnAndroidBackButtonDown", &Home::Home::OnAndroidBackButtonDown);

namespace Home {

using ZelmLib::PersistentAudio;
using ZelmLib::CommonSound::CommonSound;
using ZelmLib::Music::Music;
using ZelmLib::Music::MusicTrack;

void Home::Reflect(Engine::Archive& ar) {
    ar("soundDatabase", soundDatabase);
    ar("screenFaderManager", screenFaderManager);
    ar("proceed", proceed);
    ar("androidBackEvent", androidBackEvent);
    ar("fadeOutLength", fadeOutLength);
    ar("loginClaimGO", loginClaimGO);
    ar("progressResetDialog", progressResetDialog);
    ar("contentsetNew", contentsetNew);
    ar("playButton", playButton);
    ar("contentsetNewAndConti", contentsetNewAndConti);
    ar("continueButton", continueButton);
    ar("playAgainButton", playAgainButton);
    ar("musicTrack", musicTrack);
}

void Home::OnCreate() {
    // Neither set shows until the progress has answered.
    if (contentsetNew) contentsetNew->SetActive(false);
    if (contentsetNewAndConti) contentsetNewAndConti->SetActive(false);
}

void Home::OnEnable() {
    if (androidBackEvent)
        androidBackEvent->onAndroidBackButtonDown.AddListener(this, "Home.OnAndroidBackButtonDown",
                                                              [this] { OnAndroidBackButtonDown(); });
    if (playButton) playButton->onClick.AddListener(this, "Home.Play", [this] { OnPlayButtonClicked(); });
    if (continueButton)
        continueButton->onClick.AddListener(this, "Home.Continue", [this] { OnContinueButtonClicked(); });
    if (playAgainButton)
        playAgainButton->onClick.AddListener(this, "Home.PlayAgain", [this] { OnPlayAgainButtonClicked(); });
}

void Home::OnDisable() {
    if (androidBackEvent)
        androidBackEvent->onAndroidBackButtonDown.RemoveListener(this, "Home.OnAndroidBackButtonDown");
}

void Home::OnFirstFrame() {
    if (GameController::LastFinishedLevel) {
        // A level was finished in this run: what is in memory is newer than anything to read.
        UpdateUIState(true);
        UpdateLoginClaimState();
    } else {
        // The answer comes through a callback, so it captures a handle instead of this: if the
        // screen is gone by then, Get gives null and the answer is dropped.
        Engine::Handle<Home> self(this);
        GameController::LoadGameState([self](bool loadSuccesfull) {
            if (Home* home = self.Get()) {
                home->UpdateUIState(loadSuccesfull);
                home->UpdateLoginClaimState();
            }
        });
    }
    if (Music* music = Music::Instance()) {
        if (musicTrack == MusicTrack::None)
            music->Stop();
        else
            music->Play(musicTrack);
    }
    if (auto* fader = Fader()) {
        // Straight from the jingle (build index 0, "Startup"): from its white.
        const auto& build = Engine::SceneManager::BuildList();
        if (!build.empty() && PlayerApp::Scenes::PreviouslyLoaded() == build.front())
            fader->FadeInFromWhite();
        else
            fader->FadeIn(fader->defaultFadeColor);
    }
}

void Home::UpdateUIState(bool continueAvailable) {
    Engine::Log::Info(continueAvailable ? "Home: continue and play again" : "Home: new game");
    if (contentsetNew) contentsetNew->SetActive(!continueAvailable);
    if (contentsetNewAndConti) contentsetNewAndConti->SetActive(continueAvailable);
}

bool Home::PortalUserLogged() {
    // No portal counts as not logged in, so the claim is then offered on platforms that are not
    // mobile.
    auto* portal = CloudGameDataSync::GetPortal();
    return portal && portal->UserLogged();
}

void Home::UpdateLoginClaimState() {
    if (!loginClaimGO) return;
    bool logged = PortalUserLogged();
    loginClaimGO->SetActive(!PlayerApp::MobilePlatform() && !logged);
    // Records which user state the claim was set for; OnFrame compares against it. The flag is set
    // even when the claim ends up hidden, and stays false without a loginClaimGO.
    claimShown_ = true;
    claimLogged_ = logged;
}

void Home::OnFrame() {
    // Until the first UpdateLoginClaimState the flag keeps this idle, so the claim cannot appear
    // here before the progress has answered.
    if (claimShown_ && PortalUserLogged() != claimLogged_) UpdateLoginClaimState();
}

ZelmLib::ScreenFader::ScreenFader* Home::Fader() const {
    return screenFaderManager ? screenFaderManager->GetScreenFader() : nullptr;
}

bool Home::Busy() const {
    if (progressResetDialog && progressResetDialog->Opened()) return true;
    auto* fader = Fader();
    return fader && fader->Ongoing();
}

void Home::OnPlayButtonClicked() {
    // After a first click the fade started by Leave makes this true, so a second click cannot
    // start another.
    if (Busy()) return;
    if (soundDatabase) PersistentAudio::InstantiateAndPlay(soundDatabase->uiClickWindy.Get());
    NewGame();
}

void Home::OnContinueButtonClicked() {
    if (Busy()) return;
    if (soundDatabase) PersistentAudio::InstantiateAndPlay(soundDatabase->uiClickWindy.Get());
    Continue();
}

void Home::OnPlayAgainButtonClicked() {
    if (Busy()) return;
    if (soundDatabase) CommonSound::PlayFX(soundDatabase->uiClick.Get());
    // Nothing is erased by the click itself; that waits for a confirmed answer.
    if (progressResetDialog)
        progressResetDialog->Show([this](bool confirmed) { ProgressResetDialogCallback(confirmed); });
}

void Home::Leave(void (*load)()) {
    // Raised before the fade so that listeners such as Background, if given the same event, move
    // while it runs; at the default values the dive and the fade both last 1.5 seconds.
    if (proceed) proceed->Raise();
    auto* fader = Fader();
    if (!fader) {
        load();
        return;
    }
    // A plain function pointer is all the callback captures, so it holds no reference to this
    // object.
    fader->FadeOut(fadeOutLength, [load] { load(); });
}

void Home::NewGame() {
    Leave([] { PlayerApp::Scenes::Intro().Load(); });
}

void Home::Continue() {
    Leave([] { PlayerApp::Scenes::LevelSelect().Load(); });
}

void Home::ProgressResetDialogCallback(bool progressResetConfirmed) {
    if (!progressResetConfirmed) return;
    // The session, the save and GameState are cleared before the intro loads. NewGame is called
    // directly: the dialog is still open after a confirm, so OnPlayButtonClicked would stop at its
    // Busy check.
    GameController::ResetSessionProgress();
    GameController::DeleteSavedState();
    GameState::Reset();
    NewGame();
}

void Home::OnAndroidBackButtonDown() {
    // Busy is not used here because its two cases need different answers: an open dialog is closed
    // without calling back, while during a fade the button is ignored.
    if (progressResetDialog && progressResetDialog->Opened()) {
        progressResetDialog->Hide();
        return;
    }
    auto* fader = Fader();
    if (fader && fader->Ongoing()) return;
    PlayerApp::Exit();
}

} // namespace Home

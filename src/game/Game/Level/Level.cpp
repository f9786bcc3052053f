/*
 * Runs a level scene from its start to its exit. OnCreate empties the shared leaf set, and
 * OnFirstFrame applies the level's settings, announces that the level is loaded and fades in. The
 * player leaves either by a back button, which leads to the level select, or through the exit
 * trigger, which reports the result and then picks the next scene. Both ways fade out the sound
 * and the screen first and load a scene only when the fade has finished. The linked assets are
 * optional, and steps whose asset is missing are skipped.
 */
#include "Game/Level/Level.h"
#include "Engine/CameraRig/FollowFraming.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"
#include "Flow/GameController.h"
#include "Flow/GameState.h"
#include "Flow/PlayerApp.h"
#include "Game/Camera/VCamController.h"
#include "Game/Pit/Pit.h"
#include "ZelmLib/CommonSound/CommonSound.h"
#include "ZelmLib/Music/Music.h"
#include "ZelmLib/ScreenFader/ScreenFader.h"

KELO_REGISTER_TYPE(Level)
    .Op("OnLevelLoaded", &Level::OnLevelLoaded)
    .Op("OnAndroidBackButtonDown", &Level::OnAndroidBackButtonDown)
    .Op("OnDashboardBackButtonClicked", &Level::OnDashboardBackButtonClicked)
    .Op("OnPlayerTriggeredExit", &Level::OnPlayerTriggeredExit)
    .Op("LeaveTheScene", &Level::LeaveTheScene)
    .Op("ApplyLevelSpecificAttributes", &Level::ApplyLevelSpecificAttributes);

using ZelmLib::CommonSound::CommonSound;
using ZelmLib::Music::Music;
using ZelmLib::Music::MusicTrack;

void Level::Reflect(Engine::Archive& ar) {
    ar("gameConfig", gameConfig);
    ar("soundDatabase", soundDatabase);
    ar("screenFaderManager", screenFaderManager);
    ar("vCamManager", vCamManager);
    ar("leavesRuntimeSet", leavesRuntimeSet);
    ar("levelBuilder", levelBuilder);
    ar("ambience", ambience);
    ar("levelLoaded", levelLoaded);
    ar("dashboardBackButtonClicked", dashboardBackButtonClicked);
    ar("androidBackButtonDown", androidBackButtonDown);
    ar("playerTriggeredExit", playerTriggeredExit);
    ar("androidBackEvent", androidBackEvent);
}

void Level::OnCreate() {
    // A linked builder wins; the lookup on the same object is only a fallback.
    if (!levelBuilder) levelBuilder.Reset(gameObject().GetComponent<LevelBuilder>());
    // The set is shared by every level scene: the previous level's leaves must not count here.
    if (leavesRuntimeSet) leavesRuntimeSet->Clear();
}

void Level::OnEnable() {
    // The owner and name given here form the key that OnDisable uses to remove the action, so the
    // strings in both methods must stay identical.
    if (levelLoaded) levelLoaded->RegisterAction(this, "Level.OnLevelLoaded", [this] { OnLevelLoaded(); });
    if (dashboardBackButtonClicked)
        dashboardBackButtonClicked->RegisterAction(this, "Level.OnDashboardBackButtonClicked",
                                                   [this] { OnDashboardBackButtonClicked(); });
    if (playerTriggeredExit)
        playerTriggeredExit->RegisterAction(this, "Level.OnPlayerTriggeredExit", [this] { OnPlayerTriggeredExit(); });
    if (androidBackEvent)
        androidBackEvent->onAndroidBackButtonDown.AddListener(this, "Level.OnAndroidBackButtonDown",
                                                              [this] { OnAndroidBackButtonDown(); });
}

void Level::OnDisable() {
    if (levelLoaded) levelLoaded->UnregisterAction(this, "Level.OnLevelLoaded");
    if (dashboardBackButtonClicked)
        dashboardBackButtonClicked->UnregisterAction(this, "Level.OnDashboardBackButtonClicked");
    if (playerTriggeredExit) playerTriggeredExit->UnregisterAction(this, "Level.OnPlayerTriggeredExit");
    if (androidBackEvent)
        androidBackEvent->onAndroidBackButtonDown.RemoveListener(this, "Level.OnAndroidBackButtonDown");
}

void Level::OnFirstFrame() {
    ApplyLevelSpecificAttributes();
    // Raised after the attributes are applied, so listeners find camera, ambience and music
    // already set up. This object's own OnLevelLoaded is reached through the same event, not by a
    // direct call.
    if (levelLoaded) levelLoaded->Raise();
    auto* fader = screenFaderManager ? screenFaderManager->GetScreenFader() : nullptr;
    if (fader) fader->FadeIn();
}

void Level::ApplyLevelSpecificAttributes() {
    LevelSO* def = LevelDef();
    // Without a definition the scene keeps its authored camera framing, and no ambience or music
    // is started here.
    if (!def) return;
    if (def->disableCameraFraming && vCamManager && vCamManager->Controller()) {
        if (auto* vcam = vCamManager->Controller()->VirtualCamera()) {
            if (auto* framing = vcam->gameObject().GetComponent<Engine::FollowFraming>()) {
                // Gone for this frame's camera update already, not only from the end of the frame.
                framing->SetEnabled(false);
                gameObject().world().Destroy(framing);
            }
        }
    }
    if (def->ambience && ambience) ambience->PlayWithFadeIn(def->ambience.Get());
    if (def->musicTrack != MusicTrack::None && Music::Instance()) Music::Instance()->Play(def->musicTrack);
}

// Records the level as the last one loaded; the value is null when the scene has no definition.
void Level::OnLevelLoaded() { GameController::LastLoadedLevel = LevelDef(); }

bool Level::FaderRunning() const {
    auto* fader = screenFaderManager ? screenFaderManager->GetScreenFader() : nullptr;
    // A scene without a fader counts as not fading, so the back buttons still work there.
    return fader && fader->Ongoing();
}

void Level::OnAndroidBackButtonDown() {
    // Ignores the button during the opening fade as well as while the level is already being left.
    // The check comes before the event, so listeners do not hear of an ignored press.
    if (FaderRunning()) return;
    if (androidBackButtonDown) androidBackButtonDown->Raise();
    OnDashboardBackButtonClicked();
}

void Level::OnDashboardBackButtonClicked() {
    // Checked again because the dashboard button's event arrives here directly. It also keeps a
    // second click from starting another exit during the fade.
    if (FaderRunning()) return;
    if (soundDatabase) CommonSound::PlayFX(soundDatabase->uiClick.Get());
    auto* fader = screenFaderManager ? screenFaderManager->GetScreenFader() : nullptr;
    if (auto* vo = CommonSound::VOChannel()) {
        Engine::Tweens::Kill(vo);
        // The voice-over fades over the same time as the screen, so a line is not cut off abruptly
        // by the scene change. Without a fader the duration is 0, to match the immediate load.
        Engine::Tweens::Volume(*vo, 0.f, fader ? fader->duration : 0.f);
    }
    if (ambience) ambience->StopWithFadeout();
    if (Music::Instance()) Music::Instance()->StopWithFadeOut();
    FadeOutThen(&Level::LoadLevelSelect);
}

void Level::OnPlayerTriggeredExit() {
    LevelSO* def = LevelDef();
    int total = leavesRuntimeSet ? leavesRuntimeSet->Count() : 0;
    // Every leaf of the level counts, also those already destroyed (the set keeps them listed).
    bool completed = Pit::CollectedLeavesCount >= total;
    LevelSO* nextLevel = gameConfig ? gameConfig->GetNextLevel(def) : nullptr;
    // The result is reported before the fade begins, so it does not depend on the fade callback
    // being reached. The level select or intermezzo choice in LeaveTheScene therefore comes after
    // it.
    GameController::LevelFinished(def, completed, nextLevel);
    if (ambience) ambience->StopWithFadeout();
    if (Music::Instance()) Music::Instance()->StopWithFadeOut();
    FadeOutThen(&Level::LeaveTheScene);
}

// Takes a member function pointer so that both exits share one fade path; the callers pass
// LoadLevelSelect or LeaveTheScene.
void Level::FadeOutThen(void (Level::*then)()) {
    auto* fader = screenFaderManager ? screenFaderManager->GetScreenFader() : nullptr;
    if (!fader) {
        (this->*then)();
        return;
    }
    // The fade finishes later, and the level may be gone by then. The handle is resolved inside
    // the callback, so in that case nothing is called.
    Engine::Handle<Level> self(this);
    fader->FadeOut([self, then] {
        if (Level* level = self.Get()) (level->*then)();
    });
}

void Level::LoadLevelSelect() { PlayerApp::Scenes::LevelSelect().Load(); }

// Chooses the next scene in a fixed order: the outro after the last level, then a following
// intermezzo that has not been viewed, and otherwise the level select. Without a config or a
// definition the first two cannot apply, so the level select is opened.
void Level::LeaveTheScene() {
    LevelSO* def = LevelDef();
    // Tested first, so an intermezzo placed after the last level is not looked up here.
    if (gameConfig && def && gameConfig->LastLevel() == def) {
        Engine::Log::Info("Leaving the last Level - opening Outro");
        PlayerApp::Scenes::Outro().Load();
        return;
    }
    IntermezzoSO* intermezzo = gameConfig && def ? gameConfig->GetFollowingIntermezzo(def) : nullptr;
    // A viewed intermezzo is passed over, so replaying the level leads straight to the level
    // select.
    if (intermezzo && !GameState::HasIntermezzoBeenViewed(intermezzo)) {
        Engine::Log::Info("GameConfig Walkthrough guides leaving to Intermezzo that hasn't been viewed yet: " +
                          Engine::TextFormOf(intermezzo));
        PlayerApp::Scenes::LoadIntermezzoScene(intermezzo);
        return;
    }
    Engine::Log::Info("GameConfig Walkthrough guides nowhere - opening LevelSelect");
    PlayerApp::Scenes::LevelSelect().Load();
}

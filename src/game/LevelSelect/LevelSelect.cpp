/*
 * Runs the level-select map from opening to leaving. OnCreate copies the results of the last level
 * out of GameController's statics and acknowledges them, and OnFirstFrame picks the starting
 * entry, then places the selector and camera there and fades in. While the map is open, events
 * from the selector move the camera or start loading a level. The back button leads to Home
 * instead. Both ways out set leaving_, which makes later back presses do nothing.
 */
#include "LevelSelect/LevelSelect.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Flow/GameController.h"
#include "Flow/GameState.h"
#include "Flow/PlayerApp.h"
#include "LevelSelect/CameraRig.h"
#include "LevelSelect/Entry.h"
#include "LevelSelect/Selector.h"
#include "LevelSelect/Stations.h"
#include "ZelmLib/CommonSound/CommonSound.h"
#include "ZelmLib/Music/Music.h"
#include "ZelmLib/ScreenFader/ScreenFader.h"

KELO_REGISTER_TYPE(LevelSelect)
    .Op("OnBackButtonClicked", &LevelSelect::OnBackButtonClicked)
    .Op("OnAndroidBackButtonDown", &LevelSelect::OnAndroidBackButtonDown)
    .Op("OnSelectorMoveInitiated", &LevelSelect::OnSelectorMoveInitiated)
    .Op("OnLevelSelectionConfirmed", &LevelSelect::OnLevelSelectionConfirmed);

using ZelmLib::CommonSound::CommonSound;
using ZelmLib::Music::Music;

void LevelSelect::Reflect(Engine::Archive& ar) {
    ar("gameConfig", gameConfig);
    ar("soundDatabase", soundDatabase);
    ar("screenFaderManager", screenFaderManager);
    ar("cameraRig", cameraRig);
    ar("backgroundParallax", backgroundParallax);
    ar("stations", stations);
    ar("selector", selector);
    ar("selectorPreDelay", selectorPreDelay);
    ar("leaveFadePreDelay", leaveFadePreDelay);
    ar("selectorMoveInitiated", selectorMoveInitiated);
    ar("levelSelectionConfirmed", levelSelectionConfirmed);
    ar("androidBackEvent", androidBackEvent);
    ar("musicTrack", musicTrack);
}

void LevelSelect::OnCreate() {
    // The four copies must be taken before the acknowledgement below; the accessors in the header
    // then serve them to the rest of the map.
    lastLoadedLevel_ = GameController::LastLoadedLevel;
    lastLoadedLevelStateChanged_ = GameController::LastLoadedLevelStateChanged;
    lastLoadedLevelOriginalState_ = GameController::LastLoadedLevelOriginalState;
    levelMadeAccessible_ = GameController::LevelMadeAccessible;
    // Either level pointer can be null, for instance when no level was loaded before, so the log
    // prints "null" in place of its text form.
    auto textOr = [](const LevelSO* l) { return l ? Engine::TextFormOf(l) : std::string("null"); };
    Engine::Log::Info("LastLoadedLevel = " + textOr(lastLoadedLevel_));
    Engine::Log::Info(Engine::Format("LastLoadedLevelStateChanged = {0}", lastLoadedLevelStateChanged_));
    Engine::Log::Info(Engine::Format("LastLoadedLevelOriginalState = {0}", ToString(lastLoadedLevelOriginalState_)));
    Engine::Log::Info("LevelMadeAccessible = " + textOr(levelMadeAccessible_));
    // From here on the facts live only in this controller: a restart of the map replays nothing.
    GameController::LevelStateChangeAcknowledged();
    // The selector is a template instance, which cannot name the scene's controller itself.
    if (selector && !selector->levelSelect) selector->levelSelect.Reset(this);
}

// Each registration is keyed by this object and a name. OnDisable must use the same names, or the
// callback, which captures this, stays registered.
void LevelSelect::OnEnable() {
    if (androidBackEvent)
        androidBackEvent->onAndroidBackButtonDown.AddListener(this, "LevelSelect.OnAndroidBackButtonDown",
                                                              [this] { OnAndroidBackButtonDown(); });
    if (selectorMoveInitiated)
        selectorMoveInitiated->RegisterAction(this, "LevelSelect.OnSelectorMoveInitiated",
                                              [this] { OnSelectorMoveInitiated(); });
    if (levelSelectionConfirmed)
        levelSelectionConfirmed->RegisterAction(this, "LevelSelect.OnLevelSelectionConfirmed",
                                                [this] { OnLevelSelectionConfirmed(); });
}

void LevelSelect::OnDisable() {
    if (androidBackEvent)
        androidBackEvent->onAndroidBackButtonDown.RemoveListener(this, "LevelSelect.OnAndroidBackButtonDown");
    if (selectorMoveInitiated) selectorMoveInitiated->UnregisterAction(this, "LevelSelect.OnSelectorMoveInitiated");
    if (levelSelectionConfirmed)
        levelSelectionConfirmed->UnregisterAction(this, "LevelSelect.OnLevelSelectionConfirmed");
}

bool LevelSelect::LastLoadedLevelWasBonusLevel() const {
    // The first test also keeps two nulls from matching: with no last level and no bonus level
    // configured, the answer is false.
    return lastLoadedLevel_ && gameConfig && lastLoadedLevel_ == gameConfig->bonusLevel.Get();
}

Entry* LevelSelect::InitialEntry() const {
    Stations* row = stations.Get();
    if (!row) return nullptr;
    Entry* entry = nullptr;
    // The furthest accessible level is looked up only when there was no last level. If a last
    // level exists but has no entry in the row, the result goes straight to entry 0.
    if (lastLoadedLevel_)
        entry = row->GetEntryByLevel(GameController::LastLoadedLevel);
    else if (LevelSO* furthest = GameState::GetFurthestReachedAccessibleLevel(gameConfig.Get()))
        entry = row->GetEntryByLevel(furthest);
    // An unknown last level, or no accessible level at all: the first entry keeps the map usable.
    return entry ? entry : row->GetEntryByIndex(0);
}

void LevelSelect::OnFirstFrame() {
    if (GameController::ShowContestForm) GameController::AttemptToShowPimloContestForm();
    if (Music* music = Music::Instance()) {
        Engine::AudioSource* source = music->AudioSource();
        // Music that is already playing is left alone, so it is not started over when the map
        // opens; the track starts only if there is no source or the source is silent.
        if (!source || !source->IsPlaying()) music->Play(musicTrack);
    }
    Entry* entry = InitialEntry();
    // The last argument selects which of the selector's two input delays applies.
    if (entry && selector) selector->Introduce(entry, selectorPreDelay, OpeningNewLevel());
    if (cameraRig) {
        // The rig gets half the entry spacing, so a spacing of 4 gives 2, and 0 when there is no
        // row. This happens before the warp to the entry and also when no entry was found.
        cameraRig->Initialize(stations ? stations->LevelEntrySpacing() * 0.5f : 0.f);
        if (entry) {
            Engine::Vec3 p = entry->transform().Position();
            cameraRig->WarpToPosition({p.x, p.y});
        }
    }
    if (backgroundParallax) backgroundParallax->WarpToCurrentOffset();
    // Comes last, after the selector and the camera have been given their starting places.
    if (auto* fader = screenFaderManager ? screenFaderManager->GetScreenFader() : nullptr) fader->FadeIn();
}

// Relies on selector->CurrentIndex, so whoever raises the event must have set the index to the
// target entry first. An index without an entry leaves the camera where it is.
void LevelSelect::OnSelectorMoveInitiated() {
    if (!selector || !stations || !cameraRig) return;
    if (Entry* entry = stations->GetEntryByIndex(selector->CurrentIndex)) {
        Engine::Vec3 p = entry->transform().Position();
        cameraRig->MoveToPosition({p.x, p.y});
    }
}

// Reached through the event that Selector::SelectionConfirmed raises.
void LevelSelect::OnLevelSelectionConfirmed() {
    Entry* entry = selector && stations ? stations->GetEntryByIndex(selector->CurrentIndex) : nullptr;
    LevelSO* levelDef = entry ? entry->LevelDef() : nullptr;
    // With no selector the log shows index -1, and with no level an empty id.
    Engine::Log::Info(Engine::Format("Level of Index {0} (levelID: {1}) selected",
                                     selector ? selector->CurrentIndex : -1,
                                     levelDef ? levelDef->levelId : std::string()));
    // From here on the back button is refused, even during the wait before the fade when the fader
    // may not yet report that it is running.
    leaving_ = true;
    if (Music* music = Music::Instance()) music->StopWithFadeOut();
    // Captures the level pointer rather than this, so the callback does not depend on this
    // controller when the fade ends.
    auto load = [levelDef] { PlayerApp::Scenes::LoadLevelScene(levelDef); };
    auto* fader = screenFaderManager ? screenFaderManager->GetScreenFader() : nullptr;
    if (!fader) {
        load();
        return;
    }
    // The fade is held back by leaveFadePreDelay, 1 second by default, which leaves time for the
    // leave animation and sound that the selector starts on confirmation.
    fader->FadeOut(fader->defaultFadeColor, fader->duration, load, leaveFadePreDelay);
}

void LevelSelect::OnBackButtonClicked() {
    auto* fader = screenFaderManager ? screenFaderManager->GetScreenFader() : nullptr;
    // Any running fade blocks the button, including the fade-in at the start of the map.
    if (leaving_ || (fader && fader->Ongoing())) return;
    // IsMoving is also true until the selector's introduction has ended, so back does nothing
    // during that time. A confirmed selection blocks it as well, since the map is then already
    // leaving for a level.
    if (selector && (selector->IsMoving || selector->LevelSelectionConfirmed)) return;
    leaving_ = true;
    if (soundDatabase) CommonSound::PlayFX(soundDatabase->uiClick.Get());
    if (Music* music = Music::Instance()) music->StopWithFadeOut();
    // The next visit starts at the furthest accessible level.
    GameController::LastLoadedLevel = nullptr;
    if (!fader) {
        LoadHome();
        return;
    }
    // The callback runs later, when the fade is over. It therefore holds a handle and looks the
    // controller up again, and loads nothing if the controller is gone.
    Engine::Handle<LevelSelect> self(this);
    fader->FadeOut([self] {
        if (LevelSelect* ls = self.Get()) ls->LoadHome();
    });
}

void LevelSelect::LoadHome() { PlayerApp::Scenes::Home().Load(); }

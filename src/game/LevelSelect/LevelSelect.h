#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Flow/GameConfigSO.h"
#include "Flow/LevelSO.h"
#include "Flow/SoundDatabaseSO.h"
#include "ZelmLib/AndroidBack/AndroidBackEvent.h"
#include "ZelmLib/Core/EventSO.h"
#include "ZelmLib/Motion/ParallaxOffset.h"
#include "ZelmLib/Music/MusicTrack.h"
#include "ZelmLib/ScreenFader/ScreenFaderManager.h"

class CameraRig;
class Entry;
class Selector;
class Stations;

/// The level-select map: takes over what the last level exit recorded, replays it on the entries,
/// puts the selector on its first entry and leaves for a level or for Home.
class LevelSelect : public Engine::Behaviour {
public:
    /// Before the row builder: building the row reads the facts taken over here.
    static constexpr int executionOrder = -400;

    LevelSelect() { SetExecutionOrder(executionOrder); }
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

    void OnBackButtonClicked();
    void OnAndroidBackButtonDown() { OnBackButtonClicked(); }
    void OnSelectorMoveInitiated();
    void OnLevelSelectionConfirmed();
    /// The entry the selector starts on: the last loaded level's, else the furthest accessible
    /// level's, else entry 0.
    Entry* InitialEntry() const;

    LevelSO* LastLoadedLevel() const { return lastLoadedLevel_; }
    bool LastLoadedLevelStateChanged() const { return lastLoadedLevelStateChanged_; }
    LevelSO::State LastLoadedLevelOriginalState() const { return lastLoadedLevelOriginalState_; }
    LevelSO* LevelMadeAccessible() const { return levelMadeAccessible_; }
    bool OpeningNewLevel() const { return levelMadeAccessible_ != nullptr; }
    bool LastLoadedLevelWasBonusLevel() const;
    GameConfigSO* GetGameConfig() const { return gameConfig.Get(); }
    SoundDatabaseSO* GetSoundDatabase() const { return soundDatabase.Get(); }
    Stations* GetStations() const { return stations.Get(); }
    Selector* GetSelector() const { return selector.Get(); }

    Engine::AssetRef<GameConfigSO> gameConfig;
    Engine::AssetRef<SoundDatabaseSO> soundDatabase;
    Engine::AssetRef<ZelmLib::ScreenFader::ScreenFaderManager> screenFaderManager;
    Engine::Handle<CameraRig> cameraRig;
    Engine::Handle<ZelmLib::Motion::ParallaxOffset> backgroundParallax;
    Engine::Handle<Stations> stations;
    Engine::Handle<Selector> selector;
    float selectorPreDelay = 1;
    float leaveFadePreDelay = 1;
    Engine::AssetRef<ZelmLib::Core::EventSO> selectorMoveInitiated;
    Engine::AssetRef<ZelmLib::Core::EventSO> levelSelectionConfirmed;
    Engine::Handle<ZelmLib::AndroidBack::AndroidBackEvent> androidBackEvent;
    ZelmLib::Music::MusicTrack musicTrack = ZelmLib::Music::MusicTrack::None;

private:
    void LoadHome();
    LevelSO* lastLoadedLevel_ = nullptr;
    bool lastLoadedLevelStateChanged_ = false;
    LevelSO::State lastLoadedLevelOriginalState_ = LevelSO::State::Pending;
    LevelSO* levelMadeAccessible_ = nullptr;
    // Set once a way out has started, so a second press (even without a fader) leaves only once.
    bool leaving_ = false;
};

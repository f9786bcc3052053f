#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Flow/GameConfigSO.h"
#include "Flow/LevelSO.h"
#include "Flow/SoundDatabaseSO.h"
#include "Game/Camera/VCamManager.h"
#include "Game/Leaf/LeafRuntimeSetSO.h"
#include "Game/Level/LevelBuilder.h"
#include "ZelmLib/AndroidBack/AndroidBackEvent.h"
#include "ZelmLib/Core/EventSO.h"
#include "ZelmLib/Music/LoopedAmbience.h"
#include "ZelmLib/ScreenFader/ScreenFaderManager.h"

/// A level scene's start, its way back to the map and its end through the pit.
class Level : public Engine::Behaviour {
public:
    /// Runs before every other component of the scene: the leaf set must be empty before any leaf
    /// of the scene enrols.
    static constexpr int executionOrder = -500;

    Level() { SetExecutionOrder(executionOrder); }
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

    LevelSO* LevelDef() const { return levelBuilder ? levelBuilder->LevelDef() : nullptr; }

    void OnLevelLoaded();
    void OnAndroidBackButtonDown();
    void OnDashboardBackButtonClicked();
    void OnPlayerTriggeredExit();
    void LeaveTheScene();
    void ApplyLevelSpecificAttributes();

    Engine::AssetRef<GameConfigSO> gameConfig;
    Engine::AssetRef<SoundDatabaseSO> soundDatabase;
    Engine::AssetRef<ZelmLib::ScreenFader::ScreenFaderManager> screenFaderManager;
    Engine::AssetRef<VCamManager> vCamManager;
    Engine::AssetRef<LeafRuntimeSetSO> leavesRuntimeSet;
    Engine::Handle<LevelBuilder> levelBuilder;
    Engine::Handle<ZelmLib::LoopedAmbience> ambience;
    Engine::AssetRef<ZelmLib::Core::EventSO> levelLoaded;
    Engine::AssetRef<ZelmLib::Core::EventSO> dashboardBackButtonClicked;
    Engine::AssetRef<ZelmLib::Core::EventSO> androidBackButtonDown;
    Engine::AssetRef<ZelmLib::Core::EventSO> playerTriggeredExit;
    Engine::Handle<ZelmLib::AndroidBack::AndroidBackEvent> androidBackEvent;

private:
    bool FaderRunning() const;
    /// Fades out, then calls then (at once when the scene has no fader).
    void FadeOutThen(void (Level::*then)());
    void LoadLevelSelect();
};

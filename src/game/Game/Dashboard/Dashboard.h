#pragma once
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Sequences/Sequence.h"
#include "Engine/UI/Button.h"
#include "Flow/SoundDatabaseSO.h"
#include "Game/Leaf/LeafRuntimeSetSO.h"
#include "ZelmLib/Core/EventSO.h"
#include "ZelmLib/ScreenFader/ScreenFaderManager.h"

class DashboardCounter;
class DashboardIndicator;
class DashboardGlow;

/// The level's heads-up display: back button, leaf counter, leaf badge and its glow. Crossing from
/// the closed pit to the open one, and from there to every leaf in, plays a fanfare.
class Dashboard : public Engine::Behaviour {
public:
    enum class ProgressLevel { Unset = 0, A = 1, B = 2, C = 3 };

    void Reflect(Engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override { UpdateItems(); }

    /// Works out the progress level and brings every item up to date.
    ProgressLevel UpdateItems();
    void OnLeafCollected();
    void BackButtonOnClickHandler();
    void CheckProgressMilestones(ProgressLevel current, ProgressLevel previousLeaf);

    ProgressLevel PreviousLeafProgressLevel() const { return progressLevelThePreviousLeafCollected; }

    Engine::AssetRef<SoundDatabaseSO> soundDatabase;
    Engine::AssetRef<LeafRuntimeSetSO> leavesRuntimeSet;
    Engine::AssetRef<ZelmLib::ScreenFader::ScreenFaderManager> screenFaderManager;
    Engine::AssetRef<ZelmLib::Core::EventSO> leafCollected;
    Engine::Handle<Engine::Button> backButton;
    Engine::AssetRef<ZelmLib::Core::EventSO> backButtonClicked;
    Engine::Handle<DashboardCounter> counter;
    Engine::Handle<DashboardIndicator> indicator;
    Engine::Handle<DashboardGlow> glow;
    Engine::Handle<Engine::AudioSource> leafCollectedAudioSource;

private:
    Engine::Sequence VibrateAfterMilestone();

    ProgressLevel progressLevelThePreviousLeafCollected = ProgressLevel::Unset;
};

#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Sequences/Sequence.h"
#include "Flow/GameConfigSO.h"
#include "Flow/IntermezzoSO.h"
#include "Flow/SoundDatabaseSO.h"
#include "ZelmLib/AndroidBack/AndroidBackEvent.h"
#include "ZelmLib/Core/EventSO.h"
#include "ZelmLib/Music/LoopedAmbience.h"
#include "ZelmLib/ScreenFader/ScreenFaderManager.h"

namespace Intermezzos {

class IntermezzoGUI;
class InputControlEvent;

/// Drives a story scene: starts its ambience, music and voice-over, and leaves it by the leave
/// button, the back button or a push to the right. Leave() says where to; Intro and Outro replace it.
class Intermezzo : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

    void OnLeaveButtonClicked();
    /// The back button and a push to the right: only while the leave button still shows.
    void OnLeaveRequested();
    /// The story has been seen: marks it Viewed, saves, and goes to the map.
    virtual void Leave();

    GameConfigSO* GameConfig() const { return gameConfig.Get(); }
    IntermezzoSO* IntermezzoDef() const { return intermezzoDef.Get(); }

    Engine::AssetRef<GameConfigSO> gameConfig;
    Engine::AssetRef<SoundDatabaseSO> soundDatabase;
    Engine::AssetRef<ZelmLib::ScreenFader::ScreenFaderManager> screenFaderManager;
    Engine::AssetRef<ZelmLib::Core::EventSO> proceed;
    Engine::Handle<ZelmLib::AndroidBack::AndroidBackEvent> androidBackEvent;
    Engine::Handle<InputControlEvent> inputControlEvent;
    Engine::Handle<ZelmLib::LoopedAmbience> ambience;
    Engine::Handle<IntermezzoGUI> gui;
    Engine::AssetRef<IntermezzoSO> intermezzoDef;
    float proceedToFadePeriod = 1;

private:
    Engine::Sequence VoiceoverAfterDelay(float delay, Engine::AudioClip* clip);
};

} // namespace Intermezzos

#pragma once
#include "Engine/Assets/DataAsset.h"
#include "Engine/Audio/AudioClip.h"
#include "ZelmLib/Music/MusicTrack.h"
#include <string>

/// A story intermezzo (also used for the intro and outro): its id, sound and narration.
class IntermezzoSO : public Engine::DataAsset {
public:
    enum class State : int { Pending = 0, Viewed = 1 };

    void Reflect(Engine::Archive& ar) override;

    State GetState() const;
    void SetState(State state);
    bool HasBeenViewed() const { return GetState() == State::Viewed; }

    std::string intermezzoId;
    std::string story;
    Engine::AssetRef<Engine::AudioClip> ambience;
    ZelmLib::Music::MusicTrack musicTrack = ZelmLib::Music::MusicTrack::None;
    bool fadeMusicWhenLeaving = false;
    Engine::AssetRef<Engine::AudioClip> voiceover;
    float voiceoverDelay = 1;
};

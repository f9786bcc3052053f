#pragma once
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Reflection/Archive.h"
#include <vector>

class PipeKey;

/// A set of organ pipes played with the blower: one tone at a time, the key blown most recently.
/// When the sounding key is released, the latest key still being blown takes over.
class Pipe : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;

    void OnKeyTriggered(PipeKey* key);
    void OnKeyReleased(PipeKey* key);
    void PlayKey(PipeKey* key);
    void StopPlayingKey();

    PipeKey* PlayingKey() const { return playingKey.Get(); }
    /// The keys being blown, oldest first.
    std::vector<PipeKey*> TriggeredKeys();
    float InitialVolume() const { return initialVolume; }

    Engine::Handle<Engine::AudioSource> audioSource;
    std::vector<Engine::Handle<PipeKey>> keys;

private:
    float initialVolume = 1;
    std::vector<Engine::Handle<PipeKey>> triggeredKeys;
    Engine::Handle<PipeKey> playingKey;
};

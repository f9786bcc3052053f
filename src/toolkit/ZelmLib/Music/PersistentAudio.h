#pragma once
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Sequences/Sequence.h"
#include <string>

namespace ZelmLib {

/// A fire-and-forget sound on its own object that survives a scene change (clicks that lead into
/// a scene load) and removes itself when done.
class PersistentAudio : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override { ar("audioSource", audioSource); }
    void OnEnable() override;

    static PersistentAudio* InstantiateAndPlay(Engine::AudioClip* clip);
    /// With a template (path) whose root carries a PersistentAudio.
    static PersistentAudio* InstantiateAndPlay(const std::string& persistentAudioPrefab, Engine::AudioClip* clip);

    void Play(Engine::AudioClip* audioClip, float volume = 1) { PlayDelayed(audioClip, 0, volume); }
    void PlayDelayed(Engine::AudioClip* audioClip, float preDelay, float volume = 1);

    Engine::Handle<Engine::AudioSource> audioSource;

private:
    Engine::Sequence PlayAndDestroy(Engine::AudioClip* clip, float volume, float preDelay);
};

} // namespace ZelmLib

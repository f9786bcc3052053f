#pragma once
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Game/BlowTrigger/PlayerBlowTrigger.h"

/// A blow trigger that sounds a tone: it fades in while blown and, if so set, out when released.
class AudioTrigger : public PlayerBlowTrigger {
public:
    enum class Playback { Looped = 0, OneShot = 1 };

    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;

    void Trigger() override;
    void Release() override;

    void PlayAudio(Playback mode);
    void StopAudio();
    /// A looped tone that nothing stops would hum for ever: such a prop is told about and mended.
    void ValidateAuthoring();

    static constexpr float FadeInDuration = 0.15f;
    static constexpr float FadeOutDuration = 0.1f;

    Engine::Handle<Engine::AudioSource> audioSource;
    Engine::AssetRef<Engine::AudioClip> toneClip;
    Playback playback = Playback::Looped;
    bool stopOnRelease = true;
    float initialAudioVolume = 1;
};

#pragma once
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Sequences/Sequence.h"

namespace ZelmLib {

/// A per-scene looping ambience with real-time fades.
class LoopedAmbience : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnFirstFrame() override;

    /// Does nothing while the source already plays (any clip).
    void PlayWithFadeIn(Engine::AudioClip* loopedClip);
    void StopWithFadeout();

    Engine::Handle<Engine::AudioSource> audioSource;
    float fadeDuration = 0.5f;
    bool playWithFadeInOnStart = true;
    Engine::AssetRef<Engine::AudioClip> autoPlayClip;
    float defaultVolume = 1;

private:
    Engine::Sequence FadeIn();
    Engine::Sequence FadeOut();
    void StopFade();
    Engine::SequenceHandle fade_;
};

} // namespace ZelmLib

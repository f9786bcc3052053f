#pragma once
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "ZelmLib/Music/AudioClipSet.h"

/// The bloop of a bubble leaving the ring, at most one start per minPeriod.
class BubbleBlowerAudio : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void PlayAttempt();

    Engine::Handle<Engine::AudioSource> audioSource;
    ZelmLib::AudioClipSet releaseBubbleSet;
    float minPeriod = 0.2f;
};

#pragma once
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "ZelmLib/Music/AudioClipSet.h"

/// The plop of a leaf reaching the bottom of the pit, at most one new plop per minimum period.
class PitCollectorAudio : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;

    void PlayAttempt();

    Engine::Handle<Engine::AudioSource> audioSource;
    ZelmLib::AudioClipSet leafCollectedSet;
    float minPeriod = 0.2f;
};

#pragma once
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"

/// The icicle's tinkle, started again only once the last start has played minPeriod seconds.
class IcicleAudio : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void PlayAttempt();

    Engine::Handle<Engine::AudioSource> audioSource;
    float minPeriod = 1.15f;
};

#pragma once
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"

/// The portal's whoosh, not restarted within its minimum period.
class PortalAudio : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void PlayAttempt();

    Engine::Handle<Engine::AudioSource> audioSource;
    float minPeriod = 0.2f;
};

#pragma once
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"

/// The icicle bomb's crack when it lets go and its shatter when it lands.
class IcicleBombAudio : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void PlayRelease();
    void PlayImpact();

    Engine::Handle<Engine::AudioSource> audioSource;
    Engine::AssetRef<Engine::AudioClip> release;
    Engine::AssetRef<Engine::AudioClip> impact;
};

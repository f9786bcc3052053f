#pragma once
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Flow/SoundDatabaseSO.h"

/// The blower's looping sound: a quick pitch and volume rise on start, a short fade on stop.
class PlayerBlowerAudio : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override {
        ar("soundDatabase", soundDatabase);
        ar("audioSource", audioSource);
    }
    void Enable();
    void Disable();

    Engine::AssetRef<SoundDatabaseSO> soundDatabase;
    Engine::Handle<Engine::AudioSource> audioSource;
};

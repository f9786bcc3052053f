#pragma once
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"

class Roller;

/// The roller's rumble loop: louder and higher the faster it turns; paused when it stands.
class RollerAudio : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnPhysicsStep() override;
    /// Sets volume and pitch for a speed (degrees per second) and starts or pauses the loop.
    void ControlByParentVelocity(float velocity);

    Engine::Handle<Roller> parentRoller;
    float minAudioVelocity = 5;
    float defaultAudioVelocity = 75;
    float minVelocity = 10;
    float maxVelocity = 300;
    Engine::Handle<Engine::AudioSource> audioSource;
    float minPitch = 0.85f;
    float maxPitch = 1.25f;
};

/*
 * Holds the audio settings and source handle that turn blade speed into a loop's sound.
 */
#pragma once
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"

class PinwheelBlades;

/// The pinwheel's whirr loop, following the blades' speed.
class PinwheelAudio : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnPhysicsStep() override;
    void ControlByParentVelocity(float velocity);

    Engine::Handle<PinwheelBlades> pinwhellBlades;
    // With these volume limits a speed of 150 plays at half level: (150 - 50) / 200.
    float minAudioVelocity = 50;
    float defaultAudioVelocity = 250;
    float minVelocity = 50;
    float maxVelocity = 2000;
    Engine::Handle<Engine::AudioSource> audioSource;
    float minPitch = 0.85f;
    float maxPitch = 1.25f;
    // Not serialized; OnCreate overwrites it from the source when there is one.
    float initialVolume = 1;
};

#pragma once
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "ZelmLib/Music/AudioClipSet.h"

class Seesaw;

/// Creaks while the plank swings fast enough; fades out when the swing slows.
class SeesawAudio : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

    /// The plank's rotation, degrees.
    float Angle() const;
    /// |angular velocity|, degrees per second.
    float Velocity() const;
    void TriggerCreak();
    void MuteCreak();
    bool Muting() const { return muting_; }

    Engine::Handle<Seesaw> parentSeesaw;
    Engine::Handle<Engine::AudioSource> audioSource;
    ZelmLib::AudioClipSet creakClipSet;
    float minAngleDeltaPerFixedFrame = 0.75f;
    float minVelocity = 10;
    float lastFrameAngle = 0;
    float initialVolume = 1;

private:
    bool recorded_ = false;
    bool muting_ = false;
};

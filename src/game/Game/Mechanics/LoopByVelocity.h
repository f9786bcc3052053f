#pragma once
#include "Engine/Audio/AudioSource.h"

/// The volume and pitch curves shared by the roller and pinwheel loops: volume rises from 0 at
/// `minAudioVelocity` to full at `defaultAudioVelocity`, pitch from `minPitch` at `minVelocity` to
/// `maxPitch` at `maxVelocity`. A silent loop is paused, so it resumes where it stopped.
struct LoopByVelocity {
    float minAudioVelocity, defaultAudioVelocity, minVelocity, maxVelocity, minPitch, maxPitch;

    float Level(float v) const;
    float PitchAt(float v) const;
    void Apply(Engine::AudioSource& source, float v, float volumeScale) const;
};

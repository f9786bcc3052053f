/*
 * Drives the loop's volume and pitch from the blades' speed on each physics step. The source's own
 * volume, saved in OnCreate, scales the curve, so full level means the authored loudness.
 */
#include "Game/Mechanics/PinwheelAudio.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Mechanics/LoopByVelocity.h"
#include "Game/Mechanics/PinwheelBlades.h"
#include <cmath>

using namespace Engine;

void PinwheelAudio::Reflect(Archive& ar) {
    ar("pinwhellBlades", pinwhellBlades);
    ar("minAudioVelocity", minAudioVelocity);
    ar("defaultAudioVelocity", defaultAudioVelocity);
    ar("minVelocity", minVelocity);
    ar("maxVelocity", maxVelocity);
    ar("audioSource", audioSource);
    ar("minPitch", minPitch);
    ar("maxPitch", maxPitch);
}

void PinwheelAudio::OnCreate() {
    if (audioSource) initialVolume = audioSource->Volume();
}

void PinwheelAudio::OnPhysicsStep() {
    if (pinwhellBlades) ControlByParentVelocity(std::fabs(pinwhellBlades->CurrentSpeed()));
}

void PinwheelAudio::ControlByParentVelocity(float velocity) {
    if (!audioSource) return;
    // The initialiser is positional: its order must match the field order in LoopByVelocity, or
    // limits swap silently.
    LoopByVelocity curve{minAudioVelocity, defaultAudioVelocity, minVelocity, maxVelocity, minPitch, maxPitch};
    curve.Apply(*audioSource, velocity, initialVolume);
}

KELO_REGISTER_TYPE(PinwheelAudio);

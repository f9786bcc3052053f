/*
 * Feeds the roller's turning speed into the shared volume and pitch curves on each physics step.
 */
#include "Game/Mechanics/RollerAudio.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Mechanics/LoopByVelocity.h"
#include "Game/Mechanics/Roller.h"
#include <cmath>

using namespace Engine;

void RollerAudio::Reflect(Archive& ar) {
    ar("parentRoller", parentRoller);
    ar("minAudioVelocity", minAudioVelocity);
    ar("defaultAudioVelocity", defaultAudioVelocity);
    ar("minVelocity", minVelocity);
    ar("maxVelocity", maxVelocity);
    ar("audioSource", audioSource);
    ar("minPitch", minPitch);
    ar("maxPitch", maxPitch);
}

void RollerAudio::OnPhysicsStep() {
    // The sign is dropped, so both rolling directions sound alike.
    if (parentRoller) ControlByParentVelocity(std::fabs(parentRoller->AngularVelocity()));
}

void RollerAudio::ControlByParentVelocity(float velocity) {
    if (!audioSource) return;
    LoopByVelocity curve{minAudioVelocity, defaultAudioVelocity, minVelocity, maxVelocity, minPitch, maxPitch};
    // The scale is 1, so the curve's level becomes the volume directly and replaces whatever
    // volume the source was authored with.
    curve.Apply(*audioSource, velocity, 1.f);
}

KELO_REGISTER_TYPE(RollerAudio);

/*
 * Builds an impulse from the authored settings and hands it to the world's CameraRigSystem, which
 * stamps its start time. The settings are copied at that moment, so later edits do not change a
 * shake already running.
 */
#include "Engine/CameraRig/ImpulseSource.h"
#include "Engine/CameraRig/CameraRigSystem.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace Engine {

KELO_REGISTER_TYPE(ImpulseSource).Op("GenerateImpulse", &ImpulseSource::GenerateImpulse);

void ImpulseSource::Reflect(Archive& ar) {
    ar("defaultVelocity", defaultVelocity);
    ar("amplitudeGain", amplitudeGain);
    ar("frequency", frequency);
    ar("attack", attack);
    ar("sustain", sustain);
    ar("decay", decay);
}

void ImpulseSource::GenerateImpulse() { GenerateImpulseWithVelocity(defaultVelocity); }

void ImpulseSource::GenerateImpulseWithVelocity(Vec3 velocity) {
    CameraRigSystem::Impulse i;
    // A gain of 2 turns the default velocity (0, -1, 0) into (0, -2, 0).
    i.velocity = velocity * amplitudeGain;
    i.frequency = frequency;
    i.attack = attack;
    i.sustain = sustain;
    i.decay = decay;
    gameObject().world().System<CameraRigSystem>().AddImpulse(i);
}

} // namespace Engine

/*
 * Plays the release and impact clips as one-shots on a shared source; a missing source or clip
 * leaves that moment silent.
 */
#include "Game/Icicle/IcicleBombAudio.h"
#include "Engine/Reflection/TypeRegistry.h"

using namespace Engine;

void IcicleBombAudio::Reflect(Archive& ar) {
    ar("audioSource", audioSource);
    ar("release", release);
    ar("impact", impact);
}

void IcicleBombAudio::PlayRelease() {
    if (audioSource && release) audioSource->PlayOneShot(release.Get());
}

void IcicleBombAudio::PlayImpact() {
    if (audioSource && impact) audioSource->PlayOneShot(impact.Get());
}

KELO_REGISTER_TYPE(IcicleBombAudio);

/*
 * Plays the icicle sound while holding back restarts that come too soon.
 */
#include "Game/Icicle/IcicleAudio.h"
#include "Engine/Reflection/TypeRegistry.h"

using namespace Engine;

void IcicleAudio::Reflect(Archive& ar) {
    ar("audioSource", audioSource);
    ar("minPeriod", minPeriod);
}

void IcicleAudio::PlayAttempt() {
    if (!audioSource) return;
    // With minPeriod 1.15, a touch at 0.5 s is dropped and one at 1.2 s restarts the clip; a
    // finished clip restarts at once.
    if (audioSource->IsClipPlaying() && audioSource->PlaybackTime() < minPeriod) return;
    audioSource->Play();
}

KELO_REGISTER_TYPE(IcicleAudio);

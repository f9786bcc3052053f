/*
 * Plays the portal's sound on request, dropping requests that come too soon after the last start.
 */
#include "Game/Portal/PortalAudio.h"
#include "Engine/Reflection/TypeRegistry.h"

using namespace Engine;

void PortalAudio::Reflect(Archive& ar) {
    ar("audioSource", audioSource);
    ar("minPeriod", minPeriod);
}

void PortalAudio::PlayAttempt() {
    AudioSource* src = audioSource.Get();
    if (!src) return;
    // With 0.2, a request at 0.15 is dropped and one at 0.3 restarts the sound. A finished sound
    // is replayed regardless.
    if (src->IsPlaying() && src->PlaybackTime() < minPeriod) return;
    src->Play();
}

KELO_REGISTER_TYPE(PortalAudio).Op("PlayAttempt", &PortalAudio::PlayAttempt);

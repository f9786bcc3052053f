/*
 * Plays a random clip for a collected leaf and drops requests that come too soon.
 */
#include "Game/Pit/PitCollectorAudio.h"
#include "Engine/Reflection/TypeRegistry.h"

using namespace Engine;

void PitCollectorAudio::Reflect(Archive& ar) {
    ar("audioSource", audioSource);
    ar("leafCollectedSet", leafCollectedSet);
    ar("minPeriod", minPeriod);
}

void PitCollectorAudio::PlayAttempt() {
    AudioSource* src = audioSource.Get();
    if (!src) return;
    // With 0.2, a request 0.1 s into a clip is dropped, not queued; one at 0.3 s replaces the clip
    // with a new one.
    if (src->IsPlaying() && src->PlaybackTime() < minPeriod) return;
    AudioClip* clip = leafCollectedSet.Random();
    if (!clip) return;
    src->SetClip(clip);
    src->Play();
}

KELO_REGISTER_TYPE(PitCollectorAudio).Op("PlayAttempt", &PitCollectorAudio::PlayAttempt);

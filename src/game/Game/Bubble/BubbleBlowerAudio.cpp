/*
 * Plays a random clip from the set for each accepted attempt.
 */
#include "Game/Bubble/BubbleBlowerAudio.h"
#include "Engine/Reflection/TypeRegistry.h"

using namespace Engine;

void BubbleBlowerAudio::Reflect(Archive& ar) {
    ar("audioSource", audioSource);
    ar("releaseBubbleSet", releaseBubbleSet);
    ar("minPeriod", minPeriod);
}

void BubbleBlowerAudio::PlayAttempt() {
    if (!audioSource) return;
    // With minPeriod at 0.2, a clip 0.1 seconds in blocks the attempt, while one 0.3 seconds in
    // gives way.
    if (audioSource->IsPlaying() && audioSource->PlaybackTime() < minPeriod) return;
    audioSource->SetClip(releaseBubbleSet.Random(true));
    audioSource->Play();
}

KELO_REGISTER_TYPE(BubbleBlowerAudio);

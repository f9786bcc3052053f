/*
 * Plays burn and respawn sounds and switches the source's object on and off around them. Each kind
 * has a last-played time shared by all leaves, so a crowd burning together gives one sound per
 * period. Play wakes the source and sets a switch-off time, which OnPhysicsStep carries out.
 */
#include "Game/Leaf/LeafAudio.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Reflection/TypeRegistry.h"

using namespace Engine;

void LeafAudio::Reflect(Archive& ar) {
    ar("audioSource", audioSource);
    ar("burnClipSet", burnClipSet);
    ar("minBurnPlayPeriod", minBurnPlayPeriod);
    ar("respawnClipSet", respawnClipSet);
    ar("minRespawnPlayPeriod", minRespawnPlayPeriod);
}

void LeafAudio::PlayBurn() {
    float now = Time::TimeSinceStart();
    // With a period of 0.25 and a last burn at 10.0, a leaf burning at 10.2 is silent and one at
    // 10.3 is heard.
    if (!(now > burnLastPlayed_ + minBurnPlayPeriod)) return;
    burnLastPlayed_ = now;
    Play(burnClipSet.Random(true));
}

void LeafAudio::PlayRespawn() {
    float now = Time::TimeSinceStart();
    if (!(now > respawnLastPlayed_ + minRespawnPlayPeriod)) return;
    respawnLastPlayed_ = now;
    Play(respawnClipSet.Random(true));
}

void LeafAudio::Play(AudioClip* clip) {
    if (!clip || !audioSource) return;
    GameObject& go = audioSource->gameObject();
    if (!go.ActiveSelf()) go.SetActive(true);
    audioSource->PlayOneShot(clip);
    float now = Time::TimeSinceStart();
    // The time only moves later, so a short clip cannot cut a longer one: a 1 s clip at 10.0 sets
    // 11.05, and a 0.5 s clip at 10.2 leaves that unchanged.
    if (audioSourceDisableTime < now + clip->Length()) audioSourceDisableTime = now + clip->Length() + 0.05f;
}

void LeafAudio::OnPhysicsStep() {
    // Idle leaves keep their audio sources switched off.
    if (audioSourceDisableTime < 0 || Time::TimeSinceStart() <= audioSourceDisableTime) return;
    if (audioSource) audioSource->gameObject().SetActive(false);
    audioSourceDisableTime = -1;
}

KELO_REGISTER_TYPE(LeafAudio);

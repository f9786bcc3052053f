/*
 * Fades the blower's sound in and out with tweens on the audio source. Both methods kill the
 * running tweens first, so that a fade-in and a fade-out do not pull at the same volume.
 */
#include "Game/Player/PlayerBlowerAudio.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

using namespace Engine;

namespace {
TweenHandle TweenVolume(AudioSource& s, float to, float d) {
    AudioSource* p = &s;
    // The source is passed as the tween's target, which is how Kill(src) finds it.
    return Tweens::Float(
        &s, &s, [p] { return p->Volume(); }, to, d, [p](float v) { p->SetVolume(v); });
}
TweenHandle TweenPitch(AudioSource& s, float to, float d) {
    AudioSource* p = &s;
    return Tweens::Float(
        &s, &s, [p] { return p->Pitch(); }, to, d, [p](float v) { p->SetPitch(v); });
}
} // namespace

void PlayerBlowerAudio::Enable() {
    AudioSource* src = audioSource.Get();
    if (!src) return;
    Tweens::Kill(src);
    if (soundDatabase) src->SetClip(soundDatabase->playerBlowerSet.Random(true));
    src->Play();
    // Start values for the tweens: pitch rises from 0.9 to 1 in 0.15 s, volume from 0 to 1 in 0.1
    // s.
    src->SetPitch(0.9f);
    src->SetVolume(0);
    TweenPitch(*src, 1, 0.15f);
    TweenVolume(*src, 1, 0.1f);
}

void PlayerBlowerAudio::Disable() {
    AudioSource* src = audioSource.Get();
    if (!src) return;
    Tweens::Kill(src);
    // The source stops only once the fade has ended, so the sound is not cut off.
    TweenVolume(*src, 0, 0.05f).OnComplete([src] { src->Stop(); });
}

KELO_REGISTER_TYPE(PlayerBlowerAudio)
    .Op("Enable", &PlayerBlowerAudio::Enable)
    .Op("Disable", &PlayerBlowerAudio::Disable);

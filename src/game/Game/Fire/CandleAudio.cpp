/*
 * Plays two sounds through one source: a burning loop that fades in over a second, and a single
 * puff that replaces it. OnCreate must run before the first LightUp, or it would record the 0 that
 * the fade starts from.
 */
#include "Game/Fire/CandleAudio.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

using namespace Engine;

void CandleAudio::Reflect(Archive& ar) {
    ar("audioSource", audioSource);
    ar("burningLoop", burningLoop);
    ar("blowOutClip", blowOutClip);
}

void CandleAudio::OnCreate() {
    if (audioSource) initialVolume = audioSource->Volume();
}

void CandleAudio::LightUp() {
    AudioSource* src = audioSource.Get();
    if (!src) return;
    Tweens::Kill(src);
    src->SetLoop(true);
    src->SetVolume(0);
    src->SetClip(burningLoop.Get());
    src->Play();
    Tweens::Volume(*src, initialVolume, 1);
}

void CandleAudio::BlowOut() {
    AudioSource* src = audioSource.Get();
    if (!src) return;
    src->SetLoop(false);
    src->SetClip(blowOutClip.Get());
    src->Play();
}

KELO_REGISTER_TYPE(CandleAudio);

/*
 * Sounds a tone through an audio source, with fades at both ends. OnCreate checks the settings and
 * stores the source's volume; Trigger plays from silence up to that volume, and Release fades out
 * and stops the source if stopOnRelease is set.
 */
#include "Game/BlowTrigger/AudioTrigger.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

using namespace Engine;

void AudioTrigger::Reflect(Archive& ar) {
    PlayerBlowTrigger::Reflect(ar);
    ar("audioSource", audioSource);
    ar("toneClip", toneClip);
    ar("playback", playback);
    ar("stopOnRelease", stopOnRelease);
}

void AudioTrigger::ValidateAuthoring() {
    if (playback != Playback::Looped || stopOnRelease) return;
    Log::Warning(gameObject().Name() + ": Looped audio needs to have 'stopOnRelease' flag true.");
    stopOnRelease = true;
}

void AudioTrigger::OnCreate() {
    ValidateAuthoring();
    if (!audioSource) return;
    // Read once, before a fade changes the source's volume, so later fade-ins still have the
    // authored level to aim for.
    initialAudioVolume = audioSource->Volume();
    audioSource->SetClip(toneClip.Get());
}

void AudioTrigger::Trigger() {
    SetIsActive(true);
    PlayAudio(playback);
}

void AudioTrigger::Release() {
    SetIsActive(false);
    if (stopOnRelease) StopAudio();
}

void AudioTrigger::PlayAudio(Playback mode) {
    if (!audioSource) return;
    AudioSource& source = *audioSource;
    source.SetLoop(mode == Playback::Looped);
    source.Play();
    // Ends a fade-out still under way, whose completion would otherwise stop the tone just
    // restarted.
    Tweens::Kill(&source);
    source.SetVolume(0);
    Tweens::Volume(source, initialAudioVolume, FadeInDuration);
    Log::Info("AudioTrigger '" + gameObject().Name() + "': playing");
}

void AudioTrigger::StopAudio() {
    if (!audioSource || !audioSource->IsPlaying()) return;
    AudioSource* source = audioSource.Get();
    Tweens::Kill(source);
    // The source stops only once the volume has reached zero, so the tone is not cut off abruptly.
    Tweens::Volume(*source, 0.f, FadeOutDuration).OnComplete([source] { source->Stop(); });
}

KELO_REGISTER_TYPE(AudioTrigger);

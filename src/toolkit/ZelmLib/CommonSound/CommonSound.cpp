/*
 * Plays clips on two shared channels through static calls, so callers need no reference to the
 * component. The first instance created claims the static handle. Each static call fetches it
 * through Require, which logs an error and yields null when there is none, and the request is then
 * dropped. Exclusive playback replaces the channel's clip, while one-shots are handed to the
 * source without changing it.
 */
#include "ZelmLib/CommonSound/CommonSound.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(ZelmLib::CommonSound::CommonSound, "CommonSound")
    .OpRaw("StopBothChannels", [](ZelmLib::CommonSound::CommonSound&, const Engine::Json&) {
        ZelmLib::CommonSound::CommonSound::StopBothChannels();
    });

namespace ZelmLib::CommonSound {

void CommonSound::Reflect(Engine::Archive& ar) {
    ar("dontDestroyOnLoad", dontDestroyOnLoad);
    ar("audioSourceFX", audioSourceFX);
    ar("audioSourceVO", audioSourceVO);
}

// The first instance wins: a later one destroys its own game object, with whatever else is on it,
// and leaves the handle alone. The early return keeps that object from being marked persistent.
void CommonSound::OnCreate() {
    if (!instance_) {
        instance_.Reset(this);
    } else if (instance_.Get() != this) {
        gameObject().world().Destroy(&gameObject());
        return;
    }
    // The flag takes effect on a root object only; under a parent it is ignored.
    if (dontDestroyOnLoad && !transform().Parent()) gameObject().world().DontDestroyOnLoad(&gameObject());
}

CommonSound* CommonSound::Require() {
    CommonSound* s = instance_.Get();
    if (!s) Engine::Log::Error("CommonSound: no instance in the loaded scenes; the sound is dropped.");
    return s;
}

// A null clip returns before the instance lookup, so it logs nothing even when no instance exists.
void CommonSound::PlayFX(Engine::AudioClip* clip, float volume, bool exclusive) {
    if (!clip) return;
    CommonSound* s = Require();
    if (!s) return;
    if (!exclusive) {
        s->PlayOneShot(s->audioSourceFX.Get(), clip, volume);
        return;
    }
    // The volume is not passed on: PlayFX(clip, 0.5f, true) warns, then plays the clip without
    // applying the 0.5.
    if (volume != 1.f)
        Engine::Log::Warning("Playing exclusive clip " + clip->Name() + " with non-1 volume not supported.");
    s->PlayExclusive(s->audioSourceFX.Get(), clip);
}

void CommonSound::PlayVO(Engine::AudioClip* clip, bool exclusive) {
    if (!clip) return;
    CommonSound* s = Require();
    if (!s) return;
    if (exclusive)
        s->PlayExclusive(s->audioSourceVO.Get(), clip);
    else
        s->PlayOneShot(s->audioSourceVO.Get(), clip);
}

void CommonSound::StopBothChannels() {
    CommonSound* s = Require();
    if (!s) return;
    // The channels are tested separately, so an unassigned one does not keep the other from
    // stopping.
    if (s->audioSourceFX) s->audioSourceFX->Stop();
    if (s->audioSourceVO) s->audioSourceVO->Stop();
}

Engine::AudioSource* CommonSound::FXChannel() {
    CommonSound* s = Require();
    return s ? s->audioSourceFX.Get() : nullptr;
}

Engine::AudioSource* CommonSound::VOChannel() {
    CommonSound* s = Require();
    return s ? s->audioSourceVO.Get() : nullptr;
}

// False covers an idle channel, an unassigned one and a missing instance; the last also logs an
// error on each call.
bool CommonSound::FXChannelIsPlaying() {
    auto* c = FXChannel();
    return c && c->IsPlaying();
}

bool CommonSound::VOChannelIsPlaying() {
    auto* c = VOChannel();
    return c && c->IsPlaying();
}

void CommonSound::PlayExclusive(Engine::AudioSource* audioSource, Engine::AudioClip* clip) {
    if (!audioSource) return;
    // Play restarts a clip that is playing; one-shots on the channel play on.
    audioSource->SetClip(clip);
    audioSource->Play();
}

void CommonSound::PlayOneShot(Engine::AudioSource* audioSource, Engine::AudioClip* clip, float volume) {
    if (audioSource) audioSource->PlayOneShot(clip, volume);
}

} // namespace ZelmLib::CommonSound

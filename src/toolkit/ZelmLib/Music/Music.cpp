/*
 * Plays tracks from a track list on one audio source and keeps a single shared instance. Creation
 * settles which instance stays and records the source's volume, which playback and fades use as
 * full level. Play cancels a fade before switching tracks, while a fade out ends by calling Stop,
 * which forgets the current track.
 */
#include "ZelmLib/Music/Music.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(ZelmLib::Music::Music, "Music")
    .Op("Stop", &ZelmLib::Music::Music::Stop)
    .Op("StopWithFadeOut", static_cast<void (ZelmLib::Music::Music::*)(float)>(&ZelmLib::Music::Music::StopWithFadeOut))
    .OpRaw("Play", [](ZelmLib::Music::Music& m, const Engine::Json& a) {
        // A non-integer argument becomes -1, which Play turns down without starting anything.
        m.Play(static_cast<ZelmLib::Music::MusicTrack>(a.is_number_integer() ? a.get<int>() : -1));
    });

namespace ZelmLib::Music {

void Music::Reflect(Engine::Archive& ar) {
    ar("playTrack0OnStart", playTrack0OnStart);
    ar("dontDestroyOnLoad", dontDestroyOnLoad);
    ar("defaultFadeLength", defaultFadeLength);
    ar("tracklist", tracklist);
}

void Music::OnCreate() {
    // The first instance keeps the slot; a later one destroys its own object.
    if (!instance_) {
        instance_.Reset(this);
    } else if (instance_.Get() != this) {
        gameObject().world().Destroy(&gameObject());
    }
    if (dontDestroyOnLoad) {
        if (transform().Parent()) {
            Engine::Log::Warning("Music: only a root object can be kept across scene loads; the request is omitted.");
        } else {
            gameObject().world().DontDestroyOnLoad(&gameObject());
        }
    }
    audioSource_.Reset(gameObject().GetComponent<Engine::AudioSource>());
    if (audioSource_) initialVolume_ = audioSource_->Volume();
}

void Music::OnFirstFrame() {
    if (playTrack0OnStart) Play(MusicTrack::Track4);
}

void Music::StopFade() {
    if (fade_) StopSequence(fade_);
    fade_ = {};
}

void Music::Play(MusicTrack trackToPlay) {
    if (trackToPlay == MusicTrack::None) return;
    int index = static_cast<int>(trackToPlay);
    // Rejected requests return before StopFade, so a running fade goes on.
    if (!tracklist || index < 0 || index >= static_cast<int>(tracklist->tracks.size())) {
        Engine::Log::Warning("Music: track " + std::to_string(index) + " is not in the track list.");
        return;
    }
    StopFade();
    // The playing track is not restarted. Stop resets currentTrack_, so the same track can be
    // started again afterwards.
    if (trackToPlay == currentTrack_) return;
    if (!audioSource_) {
        Engine::Log::Warning("Music: no audio source to play on.");
        return;
    }
    // A finished fade out leaves the source nearly silent.
    audioSource_->SetVolume(initialVolume_);
    audioSource_->SetClip(tracklist->tracks[static_cast<size_t>(index)].Get());
    audioSource_->Play();
    currentTrack_ = trackToPlay;
}

void Music::Play(MusicTrack trackToPlay, bool loopedPlayback) {
    // Takes effect even when the track is already playing or is then rejected.
    if (audioSource_) audioSource_->SetLoop(loopedPlayback);
    Play(trackToPlay);
}

void Music::Stop() {
    if (audioSource_) audioSource_->Stop();
    currentTrack_ = MusicTrack::None;
}

void Music::StopWithFadeOut(float fadeOutLength) {
    // Two fades at once would both write the volume.
    StopFade();
    fade_ = StartSequence(FadeOutSequence(fadeOutLength));
}

Engine::Sequence Music::FadeOutSequence(float length) {
    float t = 0;
    while (t <= length) {
        // A length of zero gives 1, so the source goes silent for one frame and then stops.
        float u = length > 0 ? Engine::Mathf::Clamp01(t / length) : 1.f;
        // Smoothstep easing starts and ends gently: u = 0.25 gives about 0.16, leaving 84 percent
        // of the volume.
        float s = 3 * u * u - 2 * u * u * u;
        if (audioSource_) audioSource_->SetVolume(initialVolume_ * (1 - s));
        co_await Engine::NextFrame{};
        t += Engine::Time::DeltaTime();
    }
    Stop();
    // Clears the handle of the ending sequence, so StopFade finds nothing to stop later.
    fade_ = {};
}

} // namespace ZelmLib::Music

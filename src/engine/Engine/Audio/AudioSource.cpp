/*
 * Turns play, pause and stop requests into playbacks that the audio engine advances. The clip uses
 * the single member main_, while each one-shot gets its own heap-allocated playback in oneShots_;
 * active and paused are set here, and the engine holds a playback only between Begin and End. When
 * a sound reaches its end the engine calls back into FinishPlayback, and when a clip dies into
 * OnClipDestroyed. Both call End before dropping a one-shot, because the engine keeps plain
 * pointers.
 */
#include "Engine/Audio/AudioSource.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <algorithm>

namespace Engine {

KELO_REGISTER_TYPE(AudioSource)
    .Op("Play", &AudioSource::Play)
    .Op("Stop", &AudioSource::Stop)
    .Op("Pause", &AudioSource::Pause)
    .Op("UnPause", &AudioSource::UnPause)
    .Op("SetVolume", &AudioSource::SetVolume)
    .Op("SetPitch", &AudioSource::SetPitch)
    .Op("SetLoop", &AudioSource::SetLoop)
    .OpRaw("PlayOneShot", [](AudioSource& s, const Json& arg) {
        // The argument is the clip's asset path.
        if (arg.is_string()) s.PlayOneShot(AssetDatabase::Get().Load<AudioClip>(arg.get<std::string>()));
    });

AudioSource::AudioSource() {
    main_.source = this;
    AudioEngine::Get().RegisterSource(this);
}

AudioSource::~AudioSource() {
    // Instance, unlike Get, gives null once the engine is gone, so a source that is destroyed
    // later does not touch it.
    if (auto* e = AudioEngine::Instance()) {
        StopClip();
        for (auto& s : oneShots_) e->End(*s);
        oneShots_.clear();
        e->UnregisterSource(this);
    }
}

void AudioSource::Reflect(Archive& ar) {
    ar("clip", clip_);
    ar("volume", volume_);
    ar("pitch", pitch_);
    ar("loop", loop_);
    ar("playOnAwake", playOnAwake_);
    ar("mute", mute_);
    // Reading writes volume_ directly and bypasses the clamp in SetVolume.
    if (ar.Reading()) volume_ = std::clamp(volume_, 0.f, 1.f);
}

void AudioSource::OnCreate() { gameObject().world().System<AudioSystem>(); }

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::SetVolume(float v) { volume_ = std::clamp(v, 0.f, 1.f); }

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == clip_.Get()) return;
    StopClip();
    clip_.Set(clip);
}

void AudioSource::StopClip() {
    // End changes nothing for a playback the engine does not hold, so StopClip may be called in
    // any state, even twice in a row.
    if (auto* e = AudioEngine::Instance()) e->End(main_);
    main_.active = false;
    main_.paused = false;
    main_.time = 0;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    if (!clip_) return;
    auto& e = AudioEngine::Get();
    // A paused clip goes through UnPause, which keeps the time and also resumes paused one-shots.
    if (main_.paused) {
        UnPause();
        return;
    }
    // Only a running clip goes back to 0 here. A stopped one keeps main_.time, so it starts from a
    // position set beforehand with SetPlaybackTime.
    if (main_.active) {
        e.End(main_);
        main_.time = 0;
    }
    main_.clip = clip_.Get();
    main_.active = true;
    e.Begin(main_);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    auto p = std::make_unique<AudioPlayback>();
    p->source = this;
    p->clip = clip;
    p->oneShot = true;
    p->volumeScale = std::max(0.f, volumeScale);
    p->active = true;
    // The engine stores the address of *p. Moving the unique_ptr into the vector leaves the object
    // where it is, so that address stays valid.
    AudioEngine::Get().Begin(*p);
    oneShots_.push_back(std::move(p));
}

void AudioSource::Stop() {
    StopClip();
    if (auto* e = AudioEngine::Instance())
        for (auto& s : oneShots_) e->End(*s);
    oneShots_.clear();
}

void AudioSource::Pause() {
    auto& e = AudioEngine::Get();
    if (main_.active) {
        e.End(main_);
        main_.active = false;
        main_.paused = true;
    }
    for (auto& s : oneShots_)
        if (s->active) {
            e.End(*s);
            s->active = false;
            s->paused = true;
        }
}

void AudioSource::UnPause() {
    if (!IsActiveAndEnabled()) return;
    auto& e = AudioEngine::Get();
    if (main_.paused) {
        main_.paused = false;
        main_.active = true;
        e.Begin(main_);
    }
    for (auto& s : oneShots_)
        if (s->paused) {
            s->paused = false;
            s->active = true;
            e.Begin(*s);
        }
}

bool AudioSource::IsPlaying() const { return main_.active || OneShotsPlaying() > 0; }

int AudioSource::OneShotsPlaying() const {
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(), [](auto& s) { return s->active; }));
}

void AudioSource::SetPlaybackTime(float seconds) {
    double length = clip_ ? clip_->LengthExact() : 0.0;
    // With a 3 s clip, 5 becomes 3 and -1 becomes 0; without a clip the time is 0.
    main_.time = std::clamp(static_cast<double>(seconds), 0.0, length);
    if (main_.active) AudioEngine::Get().Seek(main_);
}

void AudioSource::FinishPlayback(AudioPlayback& p) {
    auto& e = AudioEngine::Get();
    e.End(p);
    if (&p == &main_) {
        main_.active = false;
        main_.paused = false;
        main_.time = 0;
        return;
    }
    // A one-shot p is destroyed here, so neither this method nor Update may use it afterwards.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [&](auto& s) { return s.get() == &p; }),
                    oneShots_.end());
}

void AudioSource::OnClipDestroyed(const AudioClip& clip) {
    // After SetClip, main_.clip still points to the previous clip until the next Play, so both
    // pointers are compared and neither is left dangling.
    if (main_.clip == &clip || clip_.Get() == &clip) {
        StopClip();
        main_.clip = nullptr;
        if (clip_.Get() == &clip) clip_.Set(nullptr);
    }
    auto& e = AudioEngine::Get();
    for (auto& s : oneShots_)
        if (s->clip == &clip) e.End(*s);
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [&](auto& s) { return s->clip == &clip; }),
                    oneShots_.end());
}

} // namespace Engine

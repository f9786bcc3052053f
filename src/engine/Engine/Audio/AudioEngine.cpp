/*
 * Keeps the list of playing sounds, moves their positions along and shares a limited set of
 * backend voices among them. A source calls Begin, which puts its playback in active_ and tries
 * for a voice; Update then advances it until it ends or is taken out by End. active_ and voices_
 * hold plain pointers to playbacks the sources own, so a playback must go through End before it is
 * freed. Whenever p.voice is not -1, voices_[p.voice] points back to p; StartVoice and StopVoice
 * change both sides together.
 */
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/NullAudioBackend.h"
#include "Engine/Audio/OpenALAudioBackend.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Set only while the engine lives. Clips and sources destroyed later see null and skip the engine
// instead of touching a dead object.
AudioEngine* g_instance = nullptr;
// A voice changes hands between playing sounds only for a clear difference in loudness, so two
// sounds of about the same volume do not swap it back and forth.
constexpr float kStealMargin = 0.05f;
} // namespace

AudioEngine& AudioEngine::Get() {
    static AudioEngine engine;
    return engine;
}
AudioEngine* AudioEngine::Instance() { return g_instance; }

AudioEngine::AudioEngine() {
    g_instance = this;
    // Starting on the null backend keeps backend_ valid from the beginning, so the other methods
    // need no null check.
    SwitchBackend(std::make_unique<NullAudioBackend>(), false);
}

AudioEngine::~AudioEngine() {
    for (auto* p : active_) p->voice = -1;
    voices_.clear();
    active_.clear();
    backend_.reset();
    g_instance = nullptr;
}

void AudioEngine::SwitchBackend(std::unique_ptr<AudioBackend> backend, bool device) {
    // Voices of the old output are gone; sounds keep playing and get voices of the new one.
    for (auto* p : active_) p->voice = -1;
    backend_ = std::move(backend);
    hasDevice_ = device;
    // The table must have the new backend's size before HandOutVoices fills it and restarts sounds
    // at their current time. The master gain is sent again because it was only given to the old
    // backend.
    voices_.assign(backend_->VoiceCapacity(), nullptr);
    backend_->SetMasterGain(masterVolume_);
    HandOutVoices();
}

bool AudioEngine::OpenDevice(int maxVoices) {
    std::string error;
    auto al = OpenALAudioBackend::Open(maxVoices, error);
    if (!al) {
        // warned_ is shared with the device-loss check in Update, so the two together log at most
        // one warning.
        if (!warned_) Log::Warning("Audio: " + error + "; the game runs without sound.");
        warned_ = true;
        SwitchBackend(std::make_unique<NullAudioBackend>(maxVoices), false);
        return false;
    }
    SwitchBackend(std::move(al), true);
    return true;
}

void AudioEngine::UseNullBackend(int voices) { SwitchBackend(std::make_unique<NullAudioBackend>(voices), false); }

void AudioEngine::UseBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    // Passing true makes Update watch Healthy() on this backend as well.
    SwitchBackend(std::move(backend), true);
}

void AudioEngine::Close() { UseNullBackend(VoiceCapacity()); }

void AudioEngine::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.f, 1.f);
    backend_->SetMasterGain(masterVolume_);
}

float AudioEngine::Gain(const AudioPlayback& p) const {
    return p.source ? p.source->EffectiveVolume() * p.volumeScale : p.volumeScale;
}
float AudioEngine::Pitch(const AudioPlayback& p) const { return p.source ? p.source->Pitch() : 1.f; }
bool AudioEngine::Loops(const AudioPlayback& p) const { return !p.oneShot && p.source && p.source->Loop(); }

int AudioEngine::VoicesInUse() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](auto* p) { return p != nullptr; }));
}

void AudioEngine::StartVoice(AudioPlayback& p, int voice) {
    voices_[voice] = &p;
    p.voice = voice;
    backend_->Start(voice, *p.clip, p.time, Loops(p), Gain(p), Pitch(p));
}

void AudioEngine::StopVoice(AudioPlayback& p) {
    if (p.voice < 0) return;
    backend_->Stop(p.voice);
    voices_[p.voice] = nullptr;
    p.voice = -1;
}

void AudioEngine::Begin(AudioPlayback& p) {
    if (!p.clip) return;
    p.startSeq = nextSeq_++;
    p.startFrame = Time::FrameCount();
    // A playback that is begun again stays in the list once; a second entry would advance its time
    // twice per Update.
    if (std::find(active_.begin(), active_.end(), &p) == active_.end()) active_.push_back(&p);
    if (p.voice >= 0) {
        StartVoice(p, p.voice);
        return;
    }
    auto freeIt = std::find(voices_.begin(), voices_.end(), nullptr);
    if (freeIt != voices_.end()) {
        StartVoice(p, static_cast<int>(freeIt - voices_.begin()));
        return;
    }
    // All voices taken: the quietest holder yields, the oldest among equally quiet ones.
    AudioPlayback* victim = nullptr;
    for (auto* h : voices_) {
        if (!victim || Gain(*h) < Gain(*victim) || (Gain(*h) == Gain(*victim) && h->startSeq < victim->startSeq))
            victim = h;
    }
    // A new sound wins ties: at 0.5 against 0.5 it takes the voice, since kStealMargin applies
    // only in HandOutVoices. If it loses, it stays in active_ without a voice.
    if (victim && Gain(*victim) <= Gain(p)) {
        int v = victim->voice;
        StopVoice(*victim);
        StartVoice(p, v);
    }
}

void AudioEngine::End(AudioPlayback& p) {
    StopVoice(p);
    active_.erase(std::remove(active_.begin(), active_.end(), &p), active_.end());
}

void AudioEngine::Seek(AudioPlayback& p) {
    if (p.voice >= 0) backend_->Seek(p.voice, p.time);
}

void AudioEngine::Update(World* world, double dt) {
    if (hasDevice_ && !backend_->Healthy()) {
        if (!warned_) Log::Warning("Audio: the output device was lost; the game runs on without sound.");
        warned_ = true;
        SwitchBackend(std::make_unique<NullAudioBackend>(VoiceCapacity()), false);
    }

    const int64_t frame = Time::FrameCount();
    // Loops over a copy, since End and FinishPlayback erase from active_ on the way.
    std::vector<AudioPlayback*> playing = active_;
    for (auto* p : playing) {
        AudioSource* src = p->source;
        if (world && src && &src->gameObject().world() != world) continue;
        // A sound started during this frame has not played for a whole frame yet.
        if (p->startFrame == frame) continue;
        double length = p->clip ? p->clip->LengthExact() : 0.0;
        p->time += dt * std::max(0.f, Pitch(*p));
        if (length <= 0 || p->time >= length - 1e-9) {
            if (Loops(*p) && length > 0) {
                // Carries the overshoot into the next round: with a length of 2 s, a time of 2.05
                // becomes 0.05, not 0.
                p->time = std::fmod(p->time, length);
            } else if (src) {
                src->FinishPlayback(*p); // may delete p (one-shots)
                continue;
            } else {
                End(*p);
                continue;
            }
        }
    }
    // Runs after finished sounds have given up their voices and covers holders of every world, so
    // changes of volume, pitch and loop reach the backend here.
    for (size_t v = 0; v < voices_.size(); ++v)
        if (auto* p = voices_[v]) backend_->Set(static_cast<int>(v), Gain(*p), Pitch(*p), Loops(*p));
    HandOutVoices();
}

void AudioEngine::HandOutVoices() {
    std::vector<AudioPlayback*> waiting;
    for (auto* p : active_)
        if (p->voice < 0) waiting.push_back(p);
    if (waiting.empty()) return;
    // Loudest first, newest first among equals.
    std::sort(waiting.begin(), waiting.end(), [&](auto* a, auto* b) {
        float ga = Gain(*a), gb = Gain(*b);
        return ga != gb ? ga > gb : a->startSeq > b->startSeq;
    });
    for (auto* p : waiting) {
        auto freeIt = std::find(voices_.begin(), voices_.end(), nullptr);
        if (freeIt != voices_.end()) {
            StartVoice(*p, static_cast<int>(freeIt - voices_.begin()));
            continue;
        }
        AudioPlayback* victim = nullptr;
        for (auto* h : voices_)
            if (!victim || Gain(*h) < Gain(*victim) || (Gain(*h) == Gain(*victim) && h->startSeq < victim->startSeq))
                victim = h;
        // waiting is sorted loudest first, so once one sound cannot beat the quietest holder by
        // the margin, none after it can. Against a holder at 0.5, a waiter at 0.54 stays silent
        // and one at 0.6 takes over. The displaced sound is not in waiting, so it can try again
        // only on a later pass.
        if (!victim || Gain(*victim) + kStealMargin >= Gain(*p)) break;
        int v = victim->voice;
        StopVoice(*victim);
        StartVoice(*p, v);
    }
}

void AudioEngine::OnClipDestroyed(const AudioClip& clip) {
    // Works on a copy, so a change to sources_ during the calls cannot break the loop. The backend
    // releases the clip last, after the sources have ended their playbacks of it.
    for (auto* s : std::vector<AudioSource*>(sources_.begin(), sources_.end())) s->OnClipDestroyed(clip);
    backend_->ReleaseClip(clip);
}

} // namespace Engine

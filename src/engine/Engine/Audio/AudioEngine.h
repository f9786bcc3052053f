#pragma once
#include "Engine/Audio/AudioBackend.h"
#include "Engine/Audio/AudioPlayback.h"
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Engine {

class AudioClip;
class AudioSource;
class World;

/// The process-wide audio output: the backend, the master volume and the pool of device voices.
///
/// Every sound in flight (a source's clip or one of its one-shots) is an AudioPlayback. Its position
/// is kept here, advanced by the frame time and pitch, and that position is what the game reads, so
/// a run with no device (headless, tests, an unplugged device) behaves exactly like one with sound.
/// A playback holds a device voice only while it plays; when every voice is taken the quietest
/// (then the oldest) sound yields its voice and plays on silently until one is free again.
class AudioEngine {
public:
    static AudioEngine& Get();
    /// The engine if it exists (null during static destruction).
    static AudioEngine* Instance();
    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    /// Opens the default output device. With none, logs one warning and stays silent.
    bool OpenDevice(int maxVoices = 64);
    /// No device: positions still advance, nothing is heard.
    void UseNullBackend(int voices = 32);
    /// Any output (tests bring fakes).
    void UseBackend(std::unique_ptr<AudioBackend> backend);
    /// Releases the device; playing sounds go on silently.
    void Close();
    AudioBackend& Backend() { return *backend_; }
    bool HasDevice() const { return hasDevice_; }

    float MasterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);

    // Voice pool, used by AudioSource.
    /// The playback has (re)started at its current time: give it a voice if one can be had.
    void Begin(AudioPlayback& p);
    /// The playback stopped or paused: free its voice.
    void End(AudioPlayback& p);
    /// Its time was set while playing.
    void Seek(AudioPlayback& p);

    /// Once per frame: advances every playing sound of this world (all worlds if null) by dt seconds
    /// times its pitch, ends finished ones, refreshes voice parameters and hands free voices out.
    void Update(World* world, double dt);

    int VoiceCapacity() const { return static_cast<int>(voices_.size()); }
    int VoicesInUse() const;
    /// Sounds playing, with or without a voice.
    int ActiveCount() const { return static_cast<int>(active_.size()); }

    // Bookkeeping for sources and clips.
    void RegisterSource(AudioSource* s) { sources_.insert(s); }
    void UnregisterSource(AudioSource* s) { sources_.erase(s); }
    void OnClipDestroyed(const AudioClip& clip);

private:
    void SwitchBackend(std::unique_ptr<AudioBackend> backend, bool device);
    void StartVoice(AudioPlayback& p, int voice);
    void StopVoice(AudioPlayback& p);
    void HandOutVoices();
    float Gain(const AudioPlayback& p) const;
    float Pitch(const AudioPlayback& p) const;
    bool Loops(const AudioPlayback& p) const;

    std::unique_ptr<AudioBackend> backend_;
    bool hasDevice_ = false;
    bool warned_ = false;
    float masterVolume_ = 1;
    std::vector<AudioPlayback*> voices_; // voice index -> holder
    std::vector<AudioPlayback*> active_; // every playing sound
    std::unordered_set<AudioSource*> sources_;
    uint64_t nextSeq_ = 1;
};

} // namespace Engine

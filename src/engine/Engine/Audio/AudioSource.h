#pragma once
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioPlayback.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include <memory>
#include <vector>

namespace Engine {

/// Plays a clip, and any number of overlapping one-shots, on its object. Sounds are not placed in
/// space. A source on an inactive object, or a disabled one, is silent and cannot play.
///
/// One-shots: they scale with the source's volume as it changes (so a fade reaches them), follow its
/// pitch, are not stopped or restarted by Play or a clip change, and are stopped by Stop. IsPlaying
/// counts them; IsClipPlaying and PlaybackTime concern the clip alone.
class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    AudioClip* Clip() const { return clip_.Get(); }
    /// Swapping the clip stops the old one (one-shots play on); setting the same clip changes nothing.
    void SetClip(AudioClip* clip);

    /// Starts the clip from its set time (0 unless set), restarts it if it is playing, and resumes it
    /// where it stopped if it is paused.
    void Play();
    void PlayOneShot(AudioClip* clip, float volumeScale = 1);
    /// Stops the clip and every one-shot; the time returns to 0.
    void Stop();
    /// Pause keeps the position; UnPause (or Play) continues from it.
    void Pause();
    void UnPause();

    /// The clip or a one-shot is playing (a paused source is not playing).
    bool IsPlaying() const;
    bool IsClipPlaying() const { return main_.active; }
    bool IsPaused() const { return main_.paused; }
    int OneShotsPlaying() const;
    /// The clip currently has a device voice (false while it plays on silently).
    bool ClipHoldsVoice() const { return main_.voice >= 0; }

    /// Seconds into the clip; setting it while playing jumps there.
    float PlaybackTime() const { return static_cast<float>(main_.time); }
    void SetPlaybackTime(float seconds);

    float Volume() const { return volume_; }
    void SetVolume(float v);
    float Pitch() const { return pitch_; }
    void SetPitch(float p) { pitch_ = p; }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool v) { playOnAwake_ = v; }
    bool Mute() const { return mute_; }
    void SetMute(bool m) { mute_ = m; }
    /// Volume with mute applied (the master volume is applied by the output).
    float EffectiveVolume() const { return mute_ ? 0.f : volume_; }

    void Reflect(Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Used by the audio engine.
    /// A playback reached its end (or its clip went away).
    void FinishPlayback(AudioPlayback& p);
    void OnClipDestroyed(const AudioClip& clip);

private:
    void StopClip();
    AssetRef<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;
    AudioPlayback main_;
    std::vector<std::unique_ptr<AudioPlayback>> oneShots_;
};

} // namespace Engine

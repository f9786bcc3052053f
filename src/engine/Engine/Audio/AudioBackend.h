#pragma once
#include <string>

namespace Engine {

class AudioClip;

/// What the voice pool needs of an output: a fixed set of voices that play clips.
/// Voices are numbered 0..VoiceCapacity()-1; the pool decides which sound holds which.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string Name() const = 0;
    virtual int VoiceCapacity() const = 0;
    virtual void Start(int voice, const AudioClip& clip, double offset, bool loop, float gain, float pitch) = 0;
    virtual void Stop(int voice) = 0;
    /// Per-frame parameters of a playing voice.
    virtual void Set(int voice, float gain, float pitch, bool loop) = 0;
    virtual void Seek(int voice, double offset) = 0;
    virtual void SetMasterGain(float gain) = 0;
    /// False once the output device is gone (unplugged, server died).
    virtual bool Healthy() { return true; }
    /// The clip is going away; no voice plays it any more.
    virtual void ReleaseClip(const AudioClip& clip) {}
    /// Whether the device still plays this voice (diagnostics and tests).
    virtual bool VoicePlaying(int voice) const { return false; }
};

} // namespace Engine

#pragma once
#include "Engine/Core/Object.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// Decoded sound: 16-bit interleaved samples. Loaded once per run by path ("sound/sfx/Click" finds
/// Click.wav or Click.ogg under the asset roots) and shared by every source that plays it.
class AudioClip : public Object {
public:
    AudioClip() = default;
    ~AudioClip() override;

    /// Decodes a WAV or OGG file. Returns null with a reason on failure.
    static std::unique_ptr<AudioClip> LoadFile(const std::string& file, std::string& error);
    /// A clip made in code (tests, generated tones). samples are interleaved, frames × channels long.
    static std::unique_ptr<AudioClip> FromSamples(std::vector<int16_t> samples, int channels, int frequency,
                                                  std::string name);
    /// A silent clip of the given length (tests of timing need no content).
    static std::unique_ptr<AudioClip> Silence(float seconds, int frequency = 44100, std::string name = "Silence");

    /// Length in seconds.
    float Length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.f; }
    double LengthExact() const { return frequency_ > 0 ? static_cast<double>(frames_) / frequency_ : 0.0; }
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    /// Sample frames (one per channel group).
    int64_t Frames() const { return frames_; }
    const std::vector<int16_t>& Data() const { return data_; }

private:
    std::vector<int16_t> data_;
    int channels_ = 1;
    int frequency_ = 44100;
    int64_t frames_ = 0;
};

} // namespace Engine

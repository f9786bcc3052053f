#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace KeloTools {

constexpr int SampleRate = 44100;

// Interleaved float samples, nominal range [-1, 1].
struct AudioBuffer {
    int channels = 1;
    std::vector<float> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    float& at(std::size_t frame, int channel) { return samples[frame * static_cast<std::size_t>(channels) + channel]; }
    float at(std::size_t frame, int channel) const {
        return samples[frame * static_cast<std::size_t>(channels) + channel];
    }
};

struct FinishOptions {
    double targetLoudness = -18.0; // LUFS-like integrated loudness
    double ceilingDb = -1.5;       // true output peak stays below this (the content checks demand <= -1 dBFS)
    double maxLimitingDb = 6.0;    // never squash more than this; the clip ends up quieter instead
    bool loop = false;             // the buffer is one cycle of a seamless loop: process it circularly
    double fadeOutSeconds = 0.01;  // one-shots only: a short fade so the clip never ends on a step
};

struct FinishStats {
    double loudness = 0.0;  // after finishing
    double peakDb = 0.0;    // after quantisation to 16 bits
    double gainDb = 0.0;    // overall gain applied before the limiter
    double limitedDb = 0.0; // deepest limiter gain reduction
};

// Integrated loudness in the manner of a K-weighted, gated meter (400 ms blocks, 100 ms hop,
// absolute gate -70, relative gate -10). A clip shorter than one block is measured as one block
// padded with silence, which is how short ticks are perceived next to longer sounds.
double integratedLoudness(const AudioBuffer& buffer, bool circular);

double peakLevelDb(const AudioBuffer& buffer);

// Gain to the target loudness, then a look-ahead peak limiter, then 16-bit quantisation.
FinishStats finish(AudioBuffer& buffer, const FinishOptions& options);

bool writeWav(const std::string& path, const AudioBuffer& buffer, std::string& error);
bool readAudio(const std::string& path, AudioBuffer& buffer, std::string& error);

// Sidecar metadata beside each clip, gathered into the content manifest.
bool writeAudioSidecar(const std::string& path, const AudioBuffer& buffer, bool loop, const FinishStats& stats,
                       const std::string& kind, std::string& error);

// Removes leading and trailing near-silence (below thresholdDb), keeping a little padding.
void trimSilence(AudioBuffer& buffer, double thresholdDb, double padSeconds);

// Resamples by an integer-free ratio with a windowed-sinc interpolator (used for speech rendered
// at 22.05 kHz and similar).
AudioBuffer resample(const AudioBuffer& in, int fromRate, int toRate);

} // namespace KeloTools

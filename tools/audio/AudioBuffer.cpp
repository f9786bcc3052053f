/*
 * Measures, levels, converts and stores sounds held as interleaved float samples. The central path
 * is finish, which fades, measures loudness, applies one gain, limits peaks and rounds to 16 bits;
 * writeWav and writeAudioSidecar then store the result and its figures, so they belong after it.
 * Loops are treated as endless cycles in both measuring and limiting, so the seam gets no special
 * level. On the input side readAudio brings files to the common SampleRate through resample, and
 * trimSilence cuts quiet ends.
 */
#include "AudioBuffer.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

namespace KeloTools {
namespace {

// Second-order filter in transposed direct form II. The default coefficients pass the input
// through unchanged. The state in z1 and z2 belongs to one signal, so each channel needs its own
// instance.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    double process(double x) {
        const double y = b0 * x + z1;
        // z1 needs the old z2, so it must be updated first.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// K-weighting: the shelf and high-pass stages of the broadcast loudness meter, derived for 44.1 kHz.
void kWeighting(Biquad& shelf, Biquad& highpass) {
    const double fs = SampleRate;
    {
        const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
        const double k = std::tan(std::numbers::pi * f0 / fs);
        // vh is the shelf's gain as a factor, about 1.585 for 4 dB. The coefficients below give
        // gain 1 at zero frequency and vh at the top of the band.
        const double vh = std::pow(10.0, gainDb / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        shelf.b0 = (vh + vb * k / q + k * k) / a0;
        shelf.b1 = 2.0 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / q + k * k) / a0;
        shelf.a1 = 2.0 * (k * k - 1.0) / a0;
        shelf.a2 = (1.0 - k / q + k * k) / a0;
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(std::numbers::pi * f0 / fs);
        const double a0 = 1.0 + k / q + k * k;
        // These three sum to zero, so a constant offset dies out. Unlike the shelf's, they are not
        // divided by a0.
        highpass.b0 = 1.0;
        highpass.b1 = -2.0;
        highpass.b2 = 1.0;
        highpass.a1 = 2.0 * (k * k - 1.0) / a0;
        highpass.a2 = (1.0 - k / q + k * k) / a0;
    }
}

// Zero has no logarithm, so silence is given as -200 dB, a finite value that callers can compare.
double toDb(double linear) { return linear > 0.0 ? 20.0 * std::log10(linear) : -200.0; }

} // namespace

// Gated loudness in the manner of ITU-R BS.1770: the mean of overlapping blocks, leaving out those
// that are silent or far below the rest. Returns -200 when the buffer is empty or no block is
// above -70.
double integratedLoudness(const AudioBuffer& buffer, bool circular) {
    const std::size_t frames = buffer.frames();
    if (frames == 0) return -200.0;
    // Weighted squares per frame (summed over channels). A loop is measured after running its cycle
    // once through the filters so they start settled, as they would be while playing.
    std::vector<double> power(frames, 0.0);
    for (int c = 0; c < buffer.channels; ++c) {
        Biquad shelf, hp;
        kWeighting(shelf, hp);
        if (circular)
            for (std::size_t i = 0; i < frames; ++i) hp.process(shelf.process(buffer.at(i, c)));
        for (std::size_t i = 0; i < frames; ++i) {
            const double y = hp.process(shelf.process(buffer.at(i, c)));
            power[i] += y * y;
        }
    }
    // Blocks of 400 ms start every 100 ms, so neighbours overlap by three quarters. At 44.1 kHz
    // that is 17640 and 4410 frames.
    const std::size_t block = SampleRate * 4 / 10;
    const std::size_t hop = SampleRate / 10;
    std::vector<double> blocks;
    // A sound of at most one block is still divided by the full block length, as if padded with
    // silence. A steady tone lasting half a block thus reads about 3 dB lower than a long one.
    if (frames <= block) {
        double sum = 0.0;
        for (double p : power) sum += p;
        blocks.push_back(sum / static_cast<double>(block));
    } else {
        // Running totals give the sum of a block as one difference, whatever its length.
        std::vector<double> prefix(frames + 1, 0.0);
        for (std::size_t i = 0; i < frames; ++i) prefix[i + 1] = prefix[i] + power[i];
        const std::size_t last = circular ? frames : frames - block;
        for (std::size_t start = 0; start <= last; start += hop) {
            double sum = 0.0;
            if (start + block <= frames) {
                sum = prefix[start + block] - prefix[start];
            } else {
                // The block runs past the end of the loop and takes the rest from its beginning.
                // With 20000 frames, a block from 4410 would end at 22050, so it covers 4410 to
                // 20000 plus the first 2050 frames. Since frames exceeds block, it wraps at most
                // once.
                sum = prefix[frames] - prefix[start] + prefix[start + block - frames];
            }
            blocks.push_back(sum / static_cast<double>(block));
            // Starts stay within one cycle; going further would count its beginning twice.
            if (circular && start + hop >= frames) break;
        }
    }
    auto loudnessOf = [](double meanSquare) {
        return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : -200.0;
    };
    double sum = 0.0;
    int count = 0;
    for (double b : blocks)
        if (loudnessOf(b) > -70.0) {
            sum += b;
            ++count;
        }
    if (count == 0) return -200.0;
    // The mean is taken over energy, not decibels. Equal numbers of blocks at -20 and -50 average
    // about -23, so the gate is near -33, the quiet ones drop out and the result is -20.
    const double relativeGate = loudnessOf(sum / count) - 10.0;
    double gated = 0.0;
    int gatedCount = 0;
    for (double b : blocks)
        if (loudnessOf(b) > -70.0 && loudnessOf(b) > relativeGate) {
            gated += b;
            ++gatedCount;
        }
    // gatedCount cannot be zero here: the loudest block is at least as loud as the mean, and the
    // gate lies 10 below that.
    return loudnessOf(gated / gatedCount);
}

// The highest sample value of all channels, not an estimate of the curve between samples. An empty
// buffer gives -200.
double peakLevelDb(const AudioBuffer& buffer) {
    float peak = 0.0f;
    for (float s : buffer.samples) peak = std::max(peak, std::fabs(s));
    return toDb(peak);
}

namespace {

// Per-frame gain that keeps |x * g| <= ceiling: instant requirement, then a linear look-ahead ramp
// down before each peak and an exponential release after it.
std::vector<float> limiterGain(const AudioBuffer& buffer, double ceiling, bool circular) {
    const std::size_t frames = buffer.frames();
    const std::size_t passes = circular ? 3 : 1; // circular: settle over earlier cycles, keep the last
    const std::size_t total = frames * passes;
    std::vector<float> need(total, 1.0f);
    for (std::size_t i = 0; i < total; ++i) {
        const std::size_t f = i % frames;
        float peak = 0.0f;
        // The loudest channel sets the gain for the whole frame. Separate gains would shift the
        // stereo image whenever one side was limited.
        for (int c = 0; c < buffer.channels; ++c) peak = std::max(peak, std::fabs(buffer.at(f, c)));
        if (peak > ceiling) need[i] = static_cast<float>(ceiling / peak);
    }
    const std::size_t lookahead = SampleRate * 3 / 1000;
    // The share of the remaining gap to 1 that is regained per frame: after 80 ms about 63 percent
    // of it is closed.
    const double release = 1.0 - std::exp(-1.0 / (0.08 * SampleRate));
    std::vector<float> gain(need);
    for (std::size_t i = 1; i < total; ++i) {
        const float released = gain[i - 1] + static_cast<float>((1.0 - gain[i - 1]) * release);
        gain[i] = std::min(gain[i], released);
    }
    const float step = 1.0f / static_cast<float>(lookahead);
    // Runs backwards so that the gain is already down when the peak arrives. At 44.1 kHz the
    // look-ahead is 132 frames and the step 1/132, so a drop to 0.5 begins 66 frames early; the
    // full length is used just for a drop to zero.
    for (std::size_t i = total - 1; i-- > 0;) gain[i] = std::min(gain[i], gain[i + 1] + step);
    if (circular) {
        // The middle cycle has settled history on both sides.
        return std::vector<float>(gain.begin() + static_cast<long>(frames),
                                  gain.begin() + static_cast<long>(2 * frames));
    }
    return gain;
}

} // namespace

FinishStats finish(AudioBuffer& buffer, const FinishOptions& options) {
    FinishStats stats;
    const std::size_t frames = buffer.frames();
    if (frames == 0) return stats;
    // Done before measuring, so the loudness includes the fade. The last frame gets factor 0 and
    // the factor rises backwards from there. Loops are left out, as a fade would break their seam.
    if (!options.loop && options.fadeOutSeconds > 0.0) {
        const std::size_t fade =
            std::min<std::size_t>(frames, static_cast<std::size_t>(options.fadeOutSeconds * SampleRate));
        for (std::size_t i = 0; i < fade; ++i) {
            const float g = static_cast<float>(i) / static_cast<float>(fade);
            for (int c = 0; c < buffer.channels; ++c) buffer.at(frames - 1 - i, c) *= g;
        }
    }
    const double measured = integratedLoudness(buffer, options.loop);
    // A sound whose blocks were all gated out measures -200 and is not raised towards the target.
    double gainDb = measured > -150.0 ? options.targetLoudness - measured : 0.0;
    const double peakDb = peakLevelDb(buffer);
    // Cap the gain so the limiter never has to take away more than maxLimitingDb.
    gainDb = std::min(gainDb, options.ceilingDb + options.maxLimitingDb - peakDb);
    const float gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    for (float& s : buffer.samples) s *= gain;
    stats.gainDb = gainDb;

    const double ceiling = std::pow(10.0, options.ceilingDb / 20.0);
    const std::vector<float> g = limiterGain(buffer, ceiling, options.loop);
    float minGain = 1.0f;
    for (std::size_t i = 0; i < frames; ++i) {
        minGain = std::min(minGain, g[i]);
        for (int c = 0; c < buffer.channels; ++c) {
            float& s = buffer.at(i, c);
            s *= g[i];
            // Guarantee, whatever the smoothing did; then quantise exactly as the writer will.
            s = std::clamp(s, static_cast<float>(-ceiling), static_cast<float>(ceiling));
            s = std::round(s * 32767.0f) / 32767.0f;
        }
    }
    stats.limitedDb = toDb(minGain);
    // Measured again after limiting and rounding, so the figures describe the samples that will be
    // stored and not the target. limitedDb is 0 when nothing was limited and negative otherwise.
    stats.loudness = integratedLoudness(buffer, options.loop);
    stats.peakDb = peakLevelDb(buffer);
    return stats;
}

// Writes to a temporary name and renames at the end, so a failed write leaves an existing file at
// path as it was.
bool writeWav(const std::string& path, const AudioBuffer& buffer, std::string& error) {
    SF_INFO info{};
    info.samplerate = SampleRate;
    info.channels = buffer.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    const std::string temp = path + ".tmp";
    SNDFILE* file = sf_open(temp.c_str(), SFM_WRITE, &info);
    if (!file) {
        error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    // Samples are already quantised and inside the ceiling; no clipping or dither happens here.
    std::vector<short> pcm(buffer.samples.size());
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(buffer.samples[i], -1.0f, 1.0f) * 32767.0f));
    const sf_count_t written = sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    // Closing completes the header and flushes the data, so it has to come before the rename.
    sf_close(file);
    if (written != static_cast<sf_count_t>(pcm.size())) {
        error = "short write to " + path;
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot rename to " + path;
        return false;
    }
    return true;
}

// If the file cannot be opened, the buffer is left alone. Otherwise it is replaced and brought to
// SampleRate, which the block and limiter lengths in the rest of the code rely on.
bool readAudio(const std::string& path, AudioBuffer& buffer, std::string& error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error = "cannot read " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    buffer.channels = info.channels;
    buffer.samples.assign(static_cast<std::size_t>(info.frames * info.channels), 0.0f);
    sf_readf_float(file, buffer.samples.data(), info.frames);
    sf_close(file);
    if (info.samplerate != SampleRate) buffer = resample(buffer, info.samplerate, SampleRate);
    return true;
}

// Loudness and peak are taken from stats as they are, while frames and duration come from the
// buffer. Both must therefore belong to the same sound, so pass what finish returned for this
// buffer.
bool writeAudioSidecar(const std::string& path, const AudioBuffer& buffer, bool loop, const FinishStats& stats,
                       const std::string& kind, std::string& error) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    char text[512];
    std::snprintf(text, sizeof text,
                  "{\"kind\": \"%s\", \"loop\": %s, \"channels\": %d, \"sampleRate\": %d, \"frames\": %zu, "
                  "\"duration\": %.4f, \"loudness\": %.2f, \"peakDb\": %.2f}\n",
                  kind.c_str(), loop ? "true" : "false", buffer.channels, SampleRate, buffer.frames(),
                  static_cast<double>(buffer.frames()) / SampleRate, stats.loudness, stats.peakDb);
    out << text;
    return static_cast<bool>(out);
}

// Keeps the part from the first to the last frame with a channel above the threshold, plus
// padding. With 44100 frames, sound from 10000 to 20000 and 10 ms of padding (441 frames), frames
// 9559 to 20441 remain.
void trimSilence(AudioBuffer& buffer, double thresholdDb, double padSeconds) {
    const std::size_t frames = buffer.frames();
    const float threshold = static_cast<float>(std::pow(10.0, thresholdDb / 20.0));
    std::size_t first = frames, last = 0;
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < buffer.channels; ++c)
            if (std::fabs(buffer.at(i, c)) > threshold) {
                first = std::min(first, i);
                last = i;
            }
    // Nothing was loud enough, or the buffer is empty. It is left unchanged, and frames - 1 below
    // cannot wrap around.
    if (first >= frames) return;
    const std::size_t pad = static_cast<std::size_t>(padSeconds * SampleRate);
    // The sizes are unsigned, so the comparison comes before the subtraction.
    first = first > pad ? first - pad : 0;
    last = std::min(frames - 1, last + pad);
    AudioBuffer out;
    out.channels = buffer.channels;
    out.samples.assign(buffer.samples.begin() + static_cast<long>(first * buffer.channels),
                       buffer.samples.begin() + static_cast<long>((last + 1) * buffer.channels));
    buffer = std::move(out);
}

// Windowed-sinc conversion: each output frame is a weighted sum of the 48 input frames around its
// position. The result is a new buffer, so a caller can assign it over its own input.
AudioBuffer resample(const AudioBuffer& in, int fromRate, int toRate) {
    AudioBuffer out;
    out.channels = in.channels;
    if (fromRate == toRate || in.frames() == 0) {
        out.samples = in.samples;
        return out;
    }
    const double ratio = static_cast<double>(toRate) / fromRate;
    const std::size_t outFrames = static_cast<std::size_t>(std::floor(static_cast<double>(in.frames()) * ratio));
    out.samples.assign(outFrames * static_cast<std::size_t>(in.channels), 0.0f);
    // When going down, the limit follows the lower rate so that higher tones do not fold back as
    // false ones. From 48000 to 44100 the ratio is 0.91875 and the cutoff about 0.873.
    const double cutoff = std::min(1.0, ratio) * 0.95; // relative to the input Nyquist
    const int halfTaps = 24;
    const long inFrames = static_cast<long>(in.frames());
    for (std::size_t o = 0; o < outFrames; ++o) {
        const double pos = static_cast<double>(o) / ratio;
        const long centre = static_cast<long>(std::floor(pos));
        for (int c = 0; c < in.channels; ++c) {
            double acc = 0.0, norm = 0.0;
            for (long k = centre - halfTaps + 1; k <= centre + halfTaps; ++k) {
                const double x = pos - static_cast<double>(k);
                const double arg = std::numbers::pi * x * cutoff;
                // At x = 0 the quotient would be 0/0; its limit is 1.
                const double sinc = std::fabs(x) < 1e-9 ? 1.0 : std::sin(arg) / arg;
                // A raised cosine that falls to zero 24 frames from the centre, so the sinc ends
                // smoothly instead of being cut off.
                const double w = 0.5 + 0.5 * std::cos(std::numbers::pi * x / halfTaps);
                const double tap = sinc * w;
                // The weights are summed even where the input has no frame, so the outside counts
                // as silence. Dividing by this sum keeps a steady level unchanged, as the taps
                // themselves do not add up to 1.
                norm += tap;
                if (k >= 0 && k < inFrames) acc += tap * in.at(static_cast<std::size_t>(k), c);
            }
            out.at(o, c) = static_cast<float>(norm != 0.0 ? acc / norm : 0.0);
        }
    }
    return out;
}

} // namespace KeloTools

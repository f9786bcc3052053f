/*
 * Renders a parsed recipe to a mono buffer in three stages. render first converts the blocks to
 * voices and plans every sound event, drawing its random start, pitch, gain and gate in advance.
 * synthInstance then computes the samples of each event, which render adds into one mix,
 * crossfading sustained voices and wrapping late events when the result is a loop. Finally the mix
 * passes through the master filters, drive and reverb. Generators are seeded from the recipe's
 * seed plus a voice's or event's position, so inserting or reordering voices changes the random
 * choices of those after it.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace KeloSynth {
namespace {

using KeloTools::AudioBuffer;
constexpr double Fs = KeloTools::SampleRate;
constexpr double TwoPi = 2.0 * std::numbers::pi;

// Small, fast, seedable generator: every recipe renders bit-identically on every machine.
struct Rng {
    std::uint64_t state;
    explicit Rng(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    // SplitMix64: the state advances by a fixed odd step, and the shifts and multiplications
    // scramble a copy of it. Unsigned overflow is intended.
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
    // can't round up to 1.
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); } // [0,1)
    double bipolar() { return uniform() * 2.0 - 1.0; }
};

// Topology-preserving state-variable filter: stays stable while its cutoff sweeps.
struct Svf {
    // Memory of the two integrators. A filter object serves one signal and must see its samples in
    // order, one call per sample.
    double ic1 = 0, ic2 = 0;
    double process(double x, double cutoff, double q, char mode) {
        // The upper limit keeps the argument of tan below 0.45 pi, clear of the pole at pi/2.
        cutoff = std::clamp(cutoff, 10.0, Fs * 0.45);
        const double g = std::tan(std::numbers::pi * cutoff / Fs);
        // Damping is the inverse of q; the floor limits it to 20 and avoids a division by zero.
        const double k = 1.0 / std::max(q, 0.05);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        switch (mode) {
        case 'l': return v2;
        // Low, k times band and high add up to the input, so the high output is what remains after
        // subtracting the other two; the notch below leaves out only the band part.
        case 'h': return x - k * v1 - v2;
        case 'b': return v1;
        case 'n': return x - k * v1;
        default: return x;
        }
    }
};

// Correction that rounds off a waveform's jump to reduce aliasing. t is the phase in [0, 1) and dt
// the phase step per sample; only the samples within one step of the wrap are changed. It runs
// from -1 at t = 0 to 0 at t = dt, and from 0 up to 1 just before the wrap.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Voice {
    std::string wave = "sine";
    std::string color = "white";
    // Times are in seconds. A negative dur means no gate length was given, and gate() then derives
    // one.
    double at = 0, dur = -1, a = 0.005, d = 0.1, s = 0.0, r = 0.02;
    bool sustained = false;
    // Negative freqEnd means no glide, and negative glide means the glide takes the whole gate.
    double freq = 440, freqEnd = -1, glide = -1;
    bool glideLinear = false;
    std::vector<double> notes;
    double vibRate = 0, vibDepth = 0;
    double pw = 0.5;
    double modRatio = 1, modIndex = 0, modIndexEnd = 0, modDecay = 0.3;
    double damp = 0.996, bright = 0.7;
    // 0 means no filter; otherwise this is the mode letter handed to Svf.
    char filterMode = 0;
    double cutoff = 1000, cutoffEnd = -1, q = 0.707, cutoffLfoRate = 0, cutoffLfoDepth = 0;
    double lowpass = 0, highpass = 0;
    double amRate = 0, amDepth = 0;
    double drive = 0;
    double gainDb = 0;
    int unison = 1;
    double detune = 0;
    int repeat = 1;
    double every = 0.1;
    // Above 0 this replaces repeat: starts are then scattered at random over span instead of being
    // spaced by every.
    int count = 0;
    double span = -1;
    double timeJitter = 0, pitchJitter = 0, gainJitter = 0, pitchStep = 0, gainStep = 0, durJitter = 0;

    bool isNoisy() const { return wave == "noise" || wave == "pluck"; }
    // Time from the start to the release. Without dur it is attack plus decay, 0.005 + 0.1 = 0.105
    // s with the defaults.
    double gate() const { return dur >= 0 ? dur : a + d; }
};

struct Instance {
    double start = 0;     // seconds in the clip
    double freqScale = 1; // multiplies every frequency of the voice
    double baseFreq = 0;  // from the notes list, if any
    double gain = 1;
    double gate = 0;
};

char filterModeOf(const std::string& name, int line) {
    if (name == "lp" || name == "lowpass") return 'l';
    if (name == "hp" || name == "highpass") return 'h';
    if (name == "bp" || name == "bandpass") return 'b';
    if (name == "notch") return 'n';
    if (name == "none") return 0;
    throw std::runtime_error("line " + std::to_string(line) + ": unknown filter '" + name + "'");
}

Voice parseVoice(const Block& b) {
    // A new setting needs an entry here as well as a read below, or recipes that use it are
    // rejected.
    static const std::vector<std::string> known = {"wave",
                                                   "color",
                                                   "at",
                                                   "dur",
                                                   "a",
                                                   "d",
                                                   "s",
                                                   "r",
                                                   "freq",
                                                   "freq_end",
                                                   "glide",
                                                   "glide_curve",
                                                   "notes",
                                                   "vib_rate",
                                                   "vib_depth",
                                                   "pw",
                                                   "mod_ratio",
                                                   "mod_index",
                                                   "mod_index_end",
                                                   "mod_decay",
                                                   "damp",
                                                   "bright",
                                                   "filter",
                                                   "cutoff",
                                                   "cutoff_end",
                                                   "q",
                                                   "cutoff_lfo_rate",
                                                   "cutoff_lfo_depth",
                                                   "lowpass",
                                                   "highpass",
                                                   "am_rate",
                                                   "am_depth",
                                                   "drive",
                                                   "gain",
                                                   "unison",
                                                   "detune",
                                                   "repeat",
                                                   "every",
                                                   "count",
                                                   "span",
                                                   "time_jitter",
                                                   "pitch_jitter",
                                                   "gain_jitter",
                                                   "pitch_step",
                                                   "gain_step",
                                                   "dur_jitter"};
    // Unknown keys are errors, so a misspelt setting can't silently fall back to its default.
    for (const auto& [key, value] : b.values)
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw std::runtime_error("line " + std::to_string(b.line) + ": unknown voice setting '" + key + "'");
    Voice v;
    v.wave = b.text("wave", "sine");
    static const std::vector<std::string> waves = {"sine", "triangle", "saw", "square", "noise", "pluck", "fm"};
    if (std::find(waves.begin(), waves.end(), v.wave) == waves.end())
        throw std::runtime_error("line " + std::to_string(b.line) + ": unknown wave '" + v.wave + "'");
    v.color = b.text("color", "white");
    v.at = b.number("at", 0);
    if (b.text("dur", "") == "loop")
        v.sustained = true;
    else
        v.dur = b.number("dur", -1);
    v.a = b.number("a", v.a);
    v.d = b.number("d", v.d);
    // The default depends on the sustained flag, so this has to follow the reading of dur: a
    // looping voice holds full level, another decays to silence.
    v.s = b.number("s", v.sustained ? 1.0 : 0.0);
    v.r = b.number("r", v.r);
    if (b.has("freq")) v.freq = parseFrequency(b.text("freq", "440"));
    if (b.has("freq_end")) v.freqEnd = parseFrequency(b.text("freq_end", "440"));
    v.glide = b.number("glide", -1);
    // Any text other than "lin" selects the exponential curve.
    v.glideLinear = b.text("glide_curve", "exp") == "lin";
    v.notes = b.numbers("notes");
    v.vibRate = b.number("vib_rate", 0);
    v.vibDepth = b.number("vib_depth", 0);
    v.pw = b.number("pw", 0.5);
    v.modRatio = b.number("mod_ratio", 1);
    v.modIndex = b.number("mod_index", 0);
    v.modIndexEnd = b.number("mod_index_end", 0);
    v.modDecay = b.number("mod_decay", 0.3);
    v.damp = b.number("damp", v.damp);
    v.bright = b.number("bright", v.bright);
    v.filterMode = filterModeOf(b.text("filter", "none"), b.line);
    v.cutoff = b.number("cutoff", 1000);
    v.cutoffEnd = b.number("cutoff_end", -1);
    v.q = b.number("q", 0.707);
    v.cutoffLfoRate = b.number("cutoff_lfo_rate", 0);
    v.cutoffLfoDepth = b.number("cutoff_lfo_depth", 0);
    v.lowpass = b.number("lowpass", 0);
    v.highpass = b.number("highpass", 0);
    v.amRate = b.number("am_rate", 0);
    v.amDepth = b.number("am_depth", 0);
    v.drive = b.number("drive", 0);
    v.gainDb = b.number("gain", 0);
    // At least one oscillator is needed, since the synthesis divides by this number and uses the
    // first phase. Fractions are cut off: 2.7 gives 2.
    v.unison = std::max(1, static_cast<int>(b.number("unison", 1)));
    v.detune = b.number("detune", 0);
    v.repeat = std::max(1, static_cast<int>(b.number("repeat", 1)));
    v.every = b.number("every", 0.1);
    v.count = static_cast<int>(b.number("count", 0));
    v.span = b.number("span", -1);
    v.timeJitter = b.number("time_jitter", 0);
    v.pitchJitter = b.number("pitch_jitter", 0);
    v.gainJitter = b.number("gain_jitter", 0);
    v.pitchStep = b.number("pitch_step", 0);
    v.gainStep = b.number("gain_step", 0);
    v.durJitter = b.number("dur_jitter", 0);
    return v;
}

// Envelope level at time t for a gate of the given length.
double envelope(const Voice& v, double t, double gate) {
    if (t < 0) return 0;
    // Level while the gate is open: a linear rise over a, then an exponential fall towards s.
    // After d seconds about 0.7% of the distance to s is left.
    auto held = [&](double u) {
        if (u < v.a) return v.a > 0 ? u / v.a : 1.0;
        const double since = u - v.a;
        return v.d > 0 ? v.s + (1.0 - v.s) * std::exp(-5.0 * since / v.d) : v.s;
    };
    if (v.sustained || t < gate) return held(t);
    // The release starts from the level reached at the gate's end, even in mid-attack: with a =
    // 0.1 and a gate of 0.05 it starts from 0.5, which avoids a jump.
    const double level = held(gate);
    const double since = t - gate;
    if (v.r <= 0) return 0;
    // The exponential alone would stop at about 0.7% of the level; the linear factor brings it to
    // exactly zero at the end of r.
    return since >= v.r ? 0.0 : level * std::exp(-5.0 * since / v.r) * (1.0 - since / v.r);
}

// Synthesises one instance over [0, length) seconds of its own time; preroll shifts time zero to
// `preroll` seconds into the output so that filters have settled when the clip starts.
std::vector<float> synthInstance(const Voice& v, const Instance& inst, Rng& rng, double length, double preroll) {
    const std::size_t n = static_cast<std::size_t>(std::ceil(length * Fs));
    std::vector<float> out(n, 0.0f);
    const double base = (inst.baseFreq > 0 ? inst.baseFreq : v.freq) * inst.freqScale;
    // A note from the list moves the glide's target by the same ratio, so the interval is kept:
    // with freq 440, freq_end 880 and a note of 220, the target is 440.
    const double end =
        v.freqEnd > 0 ? v.freqEnd * (inst.baseFreq > 0 ? inst.baseFreq / v.freq : 1.0) * inst.freqScale : base;
    // The floor of a millisecond prevents a division by zero when the gate is 0.
    const double glide = v.glide > 0 ? v.glide : std::max(inst.gate, 1e-3);
    std::vector<double> phase(static_cast<std::size_t>(v.unison), 0.0);
    std::vector<double> detune(static_cast<std::size_t>(v.unison), 1.0);
    for (int j = 0; j < v.unison; ++j) {
        if (v.unison > 1) {
            // Runs evenly from -1 to 1, so three oscillators get -1, 0 and 1 times detune, in
            // cents. A single oscillator must skip this, as the divisor would be 0.
            const double spread = (j - (v.unison - 1) / 2.0) / ((v.unison - 1) / 2.0);
            detune[static_cast<std::size_t>(j)] = std::pow(2.0, v.detune * spread / 1200.0);
            // Random phases keep the detuned copies from starting in step. A single oscillator
            // starts at phase 0 and draws nothing.
            phase[static_cast<std::size_t>(j)] = rng.uniform();
        }
    }
    double modPhase = 0;
    double pinkB0 = 0, pinkB1 = 0, pinkB2 = 0, brown = 0;
    Svf filter, lp1, hp1;
    // Plucked string: a delay line excited by a burst of filtered noise.
    std::vector<double> string;
    std::size_t stringPos = 0;
    if (v.wave == "pluck") {
        // The line holds one period, so its length sets the pitch: a base of Fs / 100 needs 100
        // samples. Two is the minimum for averaging neighbours.
        const std::size_t len = std::max<std::size_t>(2, static_cast<std::size_t>(std::lround(Fs / base)));
        string.resize(len);
        double prev = 0;
        for (auto& s : string) {
            const double w = rng.bipolar();
            // One-pole low-pass on the noise burst: bright = 1 passes the noise unchanged, smaller
            // values dull it, and 0 leaves the string silent.
            prev = prev + v.bright * (w - prev);
            s = prev;
        }
    }
    const double env0 = v.sustained ? 1.0 : 0.0;
    (void)env0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Fs - preroll;
        double env = v.sustained ? (t < 0 ? 1.0 : 1.0) : envelope(v, t, inst.gate);
        if (!v.sustained && (t < 0 || env <= 0.0)) {
            // A zero level alone must not end the loop, because an attack also begins at 0. Only
            // past the release is the rest known to be silent, and the output is already zeroed.
            // Skipped samples don't advance the oscillators.
            if (t > inst.gate + v.r) break;
            continue;
        }
        // A sustained voice has no attack or decay, just a constant level: s when it is below 1,
        // else full level.
        if (v.sustained && v.s < 1.0) env = v.s;
        double f = base;
        if (end != base) {
            const double u = std::clamp(t / glide, 0.0, 1.0);
            // Halfway from 220 to 880 the exponential curve is at 440, an equal musical interval
            // from both ends, while the linear one is at 550. Clamping holds the end pitch after
            // the glide.
            f = v.glideLinear ? base + (end - base) * u : base * std::pow(end / base, u);
        }
        // Depth is the peak deviation in semitones, so 12 swings an octave either way.
        if (v.vibDepth != 0) f *= std::pow(2.0, v.vibDepth / 12.0 * std::sin(TwoPi * v.vibRate * t));
        double x = 0;
        if (v.wave == "noise") {
            const double w = rng.bipolar();
            if (v.color == "pink") {
                // Three low-pass filters with different corner frequencies share one white sample;
                // their sum approximates pink noise's fall towards high frequencies.
                pinkB0 = 0.99765 * pinkB0 + w * 0.0990460;
                pinkB1 = 0.96300 * pinkB1 + w * 0.2965164;
                pinkB2 = 0.57000 * pinkB2 + w * 1.0526913;
                x = (pinkB0 + pinkB1 + pinkB2 + w * 0.1848) * 0.22;
            } else if (v.color == "brown") {
                // A leaky integrator: dividing by 1.02 pulls the sum back towards zero, so it
                // stays within -1 to 1 instead of drifting off.
                brown = (brown + 0.02 * w) / 1.02;
                x = brown * 3.5;
            } else {
                x = w;
            }
        } else if (v.wave == "pluck") {
            const std::size_t next = (stringPos + 1) % string.size();
            x = string[stringPos];
            // Karplus-Strong step: averaging two neighbours dulls the string on each trip round
            // the line, and damp below 1 makes it fade. The line length is fixed, so glide and
            // vibrato have no effect on a pluck.
            string[stringPos] = v.damp * 0.5 * (string[stringPos] + string[next]);
            stringPos = next;
        } else if (v.wave == "fm") {
            // The modulation index falls from modIndex to modIndexEnd, with about 37% of the gap
            // left after modDecay seconds. The floor avoids dividing by zero.
            const double index =
                v.modIndexEnd + (v.modIndex - v.modIndexEnd) * std::exp(-std::max(t, 0.0) / std::max(v.modDecay, 1e-4));
            x = std::sin(TwoPi * phase[0] + index * std::sin(TwoPi * modPhase));
            phase[0] += f / Fs;
            // Wrapping keeps the phase in [0, 1), so precision doesn't suffer in long sounds.
            phase[0] -= std::floor(phase[0]);
            modPhase += f * v.modRatio / Fs;
            modPhase -= std::floor(modPhase);
        } else {
            for (int j = 0; j < v.unison; ++j) {
                double& p = phase[static_cast<std::size_t>(j)];
                const double dt = f * detune[static_cast<std::size_t>(j)] / Fs;
                double y = 0;
                if (v.wave == "sine") {
                    y = std::sin(TwoPi * p);
                } else if (v.wave == "triangle") {
                    // With the negation below, the wave is 1 at phase 0 and -1 at phase 0.5. It
                    // has no jumps, so it gets no polyBlep.
                    y = 1.0 - 4.0 * std::fabs(p - 0.5);
                    y = -y;
                } else if (v.wave == "saw") {
                    // At phase 0 the raw value is -1 and the correction is -1, so the result is 0,
                    // the middle of the jump from 1 to -1.
                    y = 2.0 * p - 1.0 - polyBlep(p, dt);
                } else { // square
                    y = p < v.pw ? 1.0 : -1.0;
                    y += polyBlep(p, dt);
                    // Phase measured from the falling edge: at p = pw it is 0. That edge goes
                    // down, so its correction is subtracted, whereas the rising edge at phase 0
                    // has its own added.
                    double q2 = p + 1.0 - v.pw;
                    q2 -= std::floor(q2);
                    y -= polyBlep(q2, dt);
                }
                // Dividing by the number of oscillators keeps their sum at the level of one.
                x += y / v.unison;
                p += dt;
                p -= std::floor(p);
            }
        }
        if (v.filterMode) {
            double fc = v.cutoff * (inst.baseFreq > 0 || inst.freqScale != 1 ? 1.0 : 1.0);
            if (v.cutoffEnd > 0) {
                // The cutoff sweep takes the whole gate, independent of glide, and moves by equal
                // ratios: from 1000 to 4000 Hz it passes 2000 halfway.
                const double u = std::clamp(t / std::max(inst.gate, 1e-3), 0.0, 1.0);
                fc = v.cutoff * std::pow(v.cutoffEnd / v.cutoff, u);
            }
            // Depth is in octaves: 1 swings the cutoff between half and double.
            if (v.cutoffLfoDepth != 0) fc *= std::pow(2.0, v.cutoffLfoDepth * std::sin(TwoPi * v.cutoffLfoRate * t));
            x = filter.process(x, fc, v.q, v.filterMode);
        }
        if (v.highpass > 0) x = hp1.process(x, v.highpass, 0.707, 'h');
        if (v.lowpass > 0) x = lp1.process(x, v.lowpass, 0.707, 'l');
        // Dividing by tanh(drive) maps an input of 1 back to 1, so more drive raises the quiet
        // parts rather than the peak. Zero drive would be 0 / 0, hence the guard.
        if (v.drive > 0) x = std::tanh(v.drive * x) / std::tanh(v.drive);
        // The factor starts at 1 and dips to 1 - amDepth in mid-cycle, so modulation only lowers
        // the level.
        if (v.amDepth > 0) x *= 1.0 - v.amDepth * (0.5 - 0.5 * std::cos(TwoPi * v.amRate * t));
        out[i] = static_cast<float>(x * env * inst.gain);
    }
    return out;
}

// Freeverb-style room: parallel damped combs into series all-passes.
struct Reverb {
    struct Comb {
        std::vector<float> buf;
        std::size_t pos = 0;
        // Memory of the low-pass in the feedback path, which makes high frequencies die away
        // sooner.
        float store = 0;
    };
    struct Allpass {
        std::vector<float> buf;
        std::size_t pos = 0;
    };
    std::vector<Comb> combs;
    std::vector<Allpass> allpasses;
    float feedback, damp;
    std::vector<float> pre;
    std::size_t prePos = 0;

    // room 0 to 1 maps to a feedback of 0.70 to 0.98, so 0.5 gives 0.84. The feedback has to stay
    // below 1 for the tail to die out.
    Reverb(double room, double damping, double predelay)
        : feedback(static_cast<float>(0.7 + 0.28 * room)), damp(static_cast<float>(0.4 * damping)) {
        for (int len : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617})
            combs.push_back({std::vector<float>(static_cast<std::size_t>(len), 0.0f)});
        for (int len : {556, 441, 341, 225})
            allpasses.push_back({std::vector<float>(static_cast<std::size_t>(len), 0.0f)});
        // At least one sample, since process takes the position modulo this size. Even a predelay
        // of 0 thus delays by one sample.
        pre.assign(std::max<std::size_t>(1, static_cast<std::size_t>(predelay * Fs)), 0.0f);
    }
    float process(float x) {
        const float delayed = pre[prePos];
        pre[prePos] = x;
        prePos = (prePos + 1) % pre.size();
        // Scaled down because eight resonating combs add up.
        const float in = delayed * 0.015f;
        float out = 0;
        // The combs all get the same input and their outputs are summed, while the all-passes
        // below are chained, each one fed by the last to thicken the echoes.
        for (auto& c : combs) {
            const float y = c.buf[c.pos];
            c.store = y * (1.0f - damp) + c.store * damp;
            c.buf[c.pos] = in + c.store * feedback;
            c.pos = (c.pos + 1) % c.buf.size();
            out += y;
        }
        for (auto& a : allpasses) {
            const float b = a.buf[a.pos];
            a.buf[a.pos] = out + b * 0.5f;
            a.pos = (a.pos + 1) % a.buf.size();
            out = b - out;
        }
        return out;
    }
};

// Loop cycles keep only periodic components; frequencies are snapped to whole cycles per loop.
double snap(double f, double loopLength) {
    // Zero stays zero because it marks a modulation as off. Otherwise at least one cycle is kept:
    // in a 2 s loop 440.3 Hz becomes 881 cycles, or 440.5 Hz, and 0.1 Hz becomes 0.5.
    if (f <= 0 || loopLength <= 0) return f;
    return std::max(1.0, std::round(f * loopLength)) / loopLength;
}

} // namespace

RenderResult render(const Recipe& recipe, double defaultLoudness) {
    const Block* clip = nullptr;
    const Block* reverb = nullptr;
    const Block* master = nullptr;
    std::vector<Voice> voices;
    // Voices accumulate, but of several clip, reverb or master blocks the last one wins. The
    // pointers refer into the recipe, which outlives this call.
    for (const Block& b : recipe.blocks) {
        if (b.kind == "clip")
            clip = &b;
        else if (b.kind == "reverb")
            reverb = &b;
        else if (b.kind == "master")
            master = &b;
        else if (b.kind == "voice")
            voices.push_back(parseVoice(b));
        else
            throw std::runtime_error("line " + std::to_string(b.line) + ": unknown block '" + b.kind + "'");
    }
    if (!clip) throw std::runtime_error("a recipe needs a 'clip' line");
    if (voices.empty()) throw std::runtime_error("a recipe needs at least one 'voice'");

    RenderResult result;
    const std::string loopMode = clip->text("loop", "no");
    result.loop = loopMode == "yes";
    // Loudness and ceiling are just passed on in the result; no gain is derived from them here.
    result.loudness = clip->number("loudness", defaultLoudness);
    result.ceilingDb = clip->number("ceiling", -1.5);
    const std::uint64_t seed = static_cast<std::uint64_t>(clip->number("seed", 1));
    // A negative length means it is worked out from the planned events further down.
    const double loopLength = clip->number("length", result.loop ? 2.0 : -1.0);
    // A quarter of the loop, at most 0.25 s: a 2 s loop gets 0.25 and a 0.6 s loop 0.15.
    const double xfade = clip->number("xfade", std::min(0.25, loopLength / 4.0));
    const double preroll = 0.5;

    // Instances of every voice, with the random choices made in a fixed order.
    struct Planned {
        std::size_t voice;
        Instance inst;
    };
    std::vector<Planned> planned;
    for (std::size_t vi = 0; vi < voices.size(); ++vi) {
        Voice& v = voices[vi];
        // Each voice draws from its own generator, so changing the number of events in one voice
        // leaves the start, pitch, gain and gate choices of the others alone.
        Rng rng(seed * 7919 + vi * 104729);
        if (result.loop && v.sustained) {
            // v refers to the stored voice, so the snapped rates are what synthInstance uses
            // later. Whole cycles per loop make the end meet the start.
            v.freq = snap(v.freq, loopLength);
            v.amRate = snap(v.amRate, loopLength);
            v.vibRate = snap(v.vibRate, loopLength);
            v.cutoffLfoRate = snap(v.cutoffLfoRate, loopLength);
            if (v.freqEnd > 0) throw std::runtime_error("a sustained voice in a loop cannot glide");
            // One event covers the whole loop, so at, repeat, count, notes and the jitter settings
            // don't apply to it.
            planned.push_back({vi, Instance{0, 1, 0, std::pow(10.0, v.gainDb / 20.0), loopLength}});
            continue;
        }
        if (v.sustained) throw std::runtime_error("dur=loop needs loop=yes");
        const int total = v.count > 0 ? v.count : v.repeat;
        const double span = v.span > 0 ? v.span : (result.loop ? loopLength : 1.0);
        for (int k = 0; k < total; ++k) {
            Instance inst;
            if (v.count > 0)
                inst.start = v.at + rng.uniform() * span;
            else
                inst.start = v.at + k * v.every + v.timeJitter * rng.uniform();
            // An event takes four draws in a fixed order: start, pitch, gain, gate. They are taken
            // even when a jitter is 0, so turning one on doesn't shift the others.
            inst.freqScale = std::pow(2.0, (v.pitchStep * k + v.pitchJitter * rng.bipolar()) / 12.0);
            // The list is cycled: three notes and five repeats play 0, 1, 2, 0, 1.
            if (!v.notes.empty()) inst.baseFreq = v.notes[static_cast<std::size_t>(k) % v.notes.size()];
            // Gain jitter only lowers: a gain of 0 dB with a jitter of 6 ends up between -6 and 0
            // dB.
            inst.gain = std::pow(10.0, (v.gainDb + v.gainStep * k - v.gainJitter * rng.uniform()) / 20.0);
            inst.gate = v.gate() * (1.0 + v.durJitter * rng.bipolar());
            planned.push_back({vi, inst});
        }
    }

    double length = loopLength;
    if (!result.loop && length <= 0) {
        length = 0;
        // A one-shot without a length lasts until its latest release ends. Reverb adds room for
        // its tail, 1.0 s at the default room of 0.5.
        for (const Planned& p : planned) length = std::max(length, p.inst.start + p.inst.gate + voices[p.voice].r);
        if (reverb) length += 0.4 + 1.2 * reverb->number("room", 0.5);
        length += 0.02;
    }
    const std::size_t frames = static_cast<std::size_t>(std::lround(length * Fs));
    std::vector<double> mix(frames, 0.0);

    for (std::size_t pi = 0; pi < planned.size(); ++pi) {
        const Voice& v = voices[planned[pi].voice];
        const Instance& inst = planned[pi].inst;
        // A separate generator per event makes its noise independent of how many samples the
        // events before it used.
        Rng rng(seed * 15485863 + pi * 32452843 + 17);
        if (v.sustained) {
            // Render [-preroll, L + xfade) and fold the overhang into the start: seamless.
            const std::vector<float> x = synthInstance(v, inst, rng, preroll + length + xfade, preroll);
            const std::size_t p = static_cast<std::size_t>(std::lround(preroll * Fs));
            const std::size_t xf = static_cast<std::size_t>(std::lround(xfade * Fs));
            for (std::size_t i = 0; i < frames; ++i) {
                double y = x[p + i];
                // At i = 0 only the overhang sounds, and that sample directly follows the loop's
                // last one, so the jump back is continuous. By the end of the fade the voice's own
                // start has taken over.
                if (i < xf) {
                    const double u = static_cast<double>(i) / static_cast<double>(xf);
                    // Uncorrelated noise keeps its power with an equal-power fade; periodic tones
                    // line up exactly and need a linear one.
                    const double wIn = v.isNoisy() ? std::sin(u * std::numbers::pi / 2) : u;
                    const double wOut = v.isNoisy() ? std::cos(u * std::numbers::pi / 2) : 1.0 - u;
                    y = x[p + i] * wIn + x[p + frames + i] * wOut;
                }
                mix[i] += y;
            }
            continue;
        }
        // The extra millisecond lets the release reach zero inside the rendered samples.
        const double life = inst.gate + v.r + 0.001;
        const std::vector<float> x = synthInstance(v, inst, rng, life, 0.0);
        const long offset = std::lround(inst.start * Fs);
        for (std::size_t i = 0; i < x.size(); ++i) {
            long pos = offset + static_cast<long>(i);
            if (result.loop) {
                // The remainder of a negative position is not positive, so samples before time 0
                // aren't wrapped to the end; the check below drops those still negative.
                pos %= static_cast<long>(frames); // events over the loop's end wrap to its start
            } else if (pos >= static_cast<long>(frames)) {
                break;
            }
            if (pos >= 0) mix[static_cast<std::size_t>(pos)] += x[i];
        }
    }

    // Master chain; a loop runs it over three cycles and keeps the last, so the chain's memory
    // (filter state, reverb tail) at the start equals what it is at the end.
    const int passes = result.loop ? 3 : 1;
    // Declared outside the pass loop, like the reverb, because their memory has to carry over from
    // one cycle to the next.
    Svf mhp, mlp;
    const double masterHp = master ? master->number("highpass", 0) : 0;
    const double masterLp = master ? master->number("lowpass", 0) : 0;
    const double masterDrive = master ? master->number("drive", 0) : 0;
    std::unique_ptr<Reverb> room;
    double wet = 0;
    if (reverb) {
        room = std::make_unique<Reverb>(reverb->number("room", 0.5), reverb->number("damp", 0.5),
                                        reverb->number("predelay", 0.01));
        wet = reverb->number("mix", 0.2);
    }
    result.buffer.channels = 1;
    result.buffer.samples.assign(frames, 0.0f);
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < frames; ++i) {
            // Every pass reads the untouched mix; only the chain's state differs between passes.
            double x = mix[i];
            if (masterHp > 0) x = mhp.process(x, masterHp, 0.707, 'h');
            if (masterLp > 0) x = mlp.process(x, masterLp, 0.707, 'l');
            if (masterDrive > 0) x = std::tanh(masterDrive * x) / std::tanh(masterDrive);
            // Both terms use x as it was before the assignment: dry signal weighted by 1 - wet
            // plus the reverb's output.
            if (room) x = x * (1.0 - wet) + room->process(static_cast<float>(x)) * wet * 3.0;
            if (pass == passes - 1) result.buffer.samples[i] = static_cast<float>(x);
        }
    }
    // A loop is left at its exact length, since trimming would break the cycle.
    if (!result.loop) {
        // Keep the tail only as long as it is audible.
        KeloTools::trimSilence(result.buffer, -70.0, 0.01);
    }
    return result;
}

} // namespace KeloSynth

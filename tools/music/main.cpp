// kelo_music: renders our composed scores with the General MIDI sound font into seamless loops
// (or one-shot jingles) for the game.
#include "../audio/AudioBuffer.h"
#include "Score.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// One timed synth command. A program change (type 0) carries the program number in key, and
// velocity matters only for note-ons.
struct Event {
    std::int64_t frame;
    int order; // program changes, then note-offs, then note-ons at the same frame
    int type;  // 0 program, 1 off, 2 on
    int channel, key, velocity;
};

// Swallows the warning, info and debug messages routed here; errors and panics keep FluidSynth's
// default handler and still show up.
void quietLog(int, const char*, void*) {}

// Turns notes and program changes into events in frames, sorts them, and renders audio up to each
// one before sending it to the synth. A loop then gets its ringing tail folded back onto its
// start; a one-shot keeps the tail and is trimmed. Throws when the sound font does not load.
KeloTools::AudioBuffer renderScore(const KeloMusic::Score& score, const std::string& soundfont) {
    fluid_set_log_function(FLUID_WARN, quietLog, nullptr);
    fluid_set_log_function(FLUID_INFO, quietLog, nullptr);
    fluid_set_log_function(FLUID_DBG, quietLog, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    // Must be the same rate as in framesPerBeat below, or notes land off the beat.
    fluid_settings_setnum(settings, "synth.sample-rate", KeloTools::SampleRate);
    fluid_settings_setnum(settings, "synth.gain", score.gain);
    fluid_settings_setint(settings, "synth.polyphony", 256);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setint(settings, "synth.chorus.active", 1);
    fluid_settings_setnum(settings, "synth.reverb.room-size", score.reverbRoom);
    fluid_settings_setnum(settings, "synth.reverb.damp", score.reverbDamp);
    fluid_settings_setnum(settings, "synth.reverb.width", score.reverbWidth);
    fluid_settings_setnum(settings, "synth.reverb.level", score.reverbLevel);
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (fluid_synth_sfload(synth, soundfont.c_str(), 1) == FLUID_FAILED) {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        throw std::runtime_error("cannot load sound font " + soundfont);
    }
    // Channels are set up before any frame is rendered. Bank select takes effect with the program
    // change after it, so that order matters. Controllers 7, 10, 91 and 93 are volume, pan, reverb
    // send and chorus send.
    for (const auto& [channel, inst] : score.instruments) {
        fluid_synth_bank_select(synth, channel, static_cast<unsigned>(inst.bank));
        fluid_synth_program_change(synth, channel, inst.program);
        fluid_synth_cc(synth, channel, 7, inst.volume);
        fluid_synth_cc(synth, channel, 10, inst.pan);
        fluid_synth_cc(synth, channel, 91, inst.reverb);
        fluid_synth_cc(synth, channel, 93, inst.chorus);
    }

    const double framesPerBeat = score.secondsPerBeat() * KeloTools::SampleRate;
    // The + 1 keeps seed 0 from giving a zero state, which the xorshift steps below could never
    // leave. The same seed gives the same render.
    std::uint64_t rng = static_cast<std::uint64_t>(score.seed) * 0x9E3779B97F4A7C15ull + 1;
    auto jitter = [&rng]() {
        rng ^= rng << 13;
        rng ^= rng >> 7;
        rng ^= rng << 17;
        // The remainder runs from 0 to 20000, so 0 maps to -1, 10000 to 0 and 20000 to 1.
        return static_cast<double>(rng % 20001) / 10000.0 - 1.0; // [-1, 1]
    };
    std::vector<Event> events;
    for (const auto& p : score.programs)
        events.push_back({std::llround(p.beat * framesPerBeat), 0, 0, p.channel, p.program, 0});
    std::int64_t lastEnd = 0;
    for (const auto& n : score.notes) {
        // A little deterministic looseness so the sequenced parts breathe.
        const double shift = score.humanize * 0.012 * jitter() * KeloTools::SampleRate;
        // Each note draws jitter twice, first for time and then for velocity, so adding a note
        // changes the looseness of the ones after it. The floor is 1 because MIDI reads a note-on
        // with velocity 0 as a note-off.
        const int velocity =
            std::clamp(static_cast<int>(std::lround(n.velocity + score.humanize * 8.0 * jitter())), 1, 127);
        // Notes on beat 0 stay exact, so the music starts on its first frame; an early shift
        // elsewhere cannot go below frame 0.
        const std::int64_t on =
            std::max<std::int64_t>(0, std::llround(n.beat * framesPerBeat + (n.beat > 0 ? shift : 0)));
        // The end ignores the shift, and on + 1 keeps a very short note that was shifted late at
        // least one frame long.
        const std::int64_t off =
            std::max(on + 1, static_cast<std::int64_t>(std::llround((n.beat + n.length) * framesPerBeat)));
        events.push_back({on, 2, 2, n.channel, n.key, velocity});
        events.push_back({off, 1, 1, n.channel, n.key, 0});
        lastEnd = std::max(lastEnd, off);
    }
    // On a shared frame the off comes before the on, so a repeated key is released and then struck
    // again instead of being cut at once. The stable sort keeps score order among equals.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
    const std::int64_t loopFrames = score.loop ? std::llround(score.loopBeats() * framesPerBeat) : lastEnd;
    // With a loop of 8 s and a tail of 2 s, 10 s are rendered; a note held past the loop's end
    // extends this further.
    const std::int64_t total = std::max(loopFrames, lastEnd) + std::llround(score.tail * KeloTools::SampleRate);

    std::vector<float> left(static_cast<std::size_t>(total)), right(static_cast<std::size_t>(total));
    std::int64_t cursor = 0;
    // Advances the shared cursor and never goes back, so callers must ask for rising frames. From
    // 1000 to 2100 it renders blocks of 512, 512 and 76.
    auto renderTo = [&](std::int64_t frame) {
        while (cursor < frame) {
            const int block = static_cast<int>(std::min<std::int64_t>(frame - cursor, 512));
            fluid_synth_write_float(synth, block, left.data() + cursor, 0, 1, right.data() + cursor, 0, 1);
            cursor += block;
        }
    };
    for (const Event& e : events) {
        renderTo(e.frame);
        if (e.type == 0)
            fluid_synth_program_change(synth, e.channel, e.key);
        else if (e.type == 1)
            fluid_synth_noteoff(synth, e.channel, e.key);
        else
            fluid_synth_noteon(synth, e.channel, e.key, e.velocity);
    }
    renderTo(total);
    // The synth was built on these settings, so it has to go first.
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);

    KeloTools::AudioBuffer out;
    out.channels = 2;
    if (score.loop) {
        // Everything that rings past the loop's end is what plays over the next cycle's start.
        out.samples.assign(static_cast<std::size_t>(loopFrames) * 2, 0.0f);
        // With a loop of 100 frames and 130 rendered, frame 110 is added onto frame 10. A tail
        // longer than the loop wraps round more than once.
        for (std::int64_t i = 0; i < total; ++i) {
            const std::size_t f = static_cast<std::size_t>(i % loopFrames);
            out.samples[f * 2] += left[static_cast<std::size_t>(i)];
            out.samples[f * 2 + 1] += right[static_cast<std::size_t>(i)];
        }
    } else {
        out.samples.resize(static_cast<std::size_t>(total) * 2);
        for (std::int64_t i = 0; i < total; ++i) {
            out.samples[static_cast<std::size_t>(i) * 2] = left[static_cast<std::size_t>(i)];
            out.samples[static_cast<std::size_t>(i) * 2 + 1] = right[static_cast<std::size_t>(i)];
        }
        // Only one-shots are trimmed: a loop has to keep its exact length in beats.
        KeloTools::trimSilence(out, -66.0, 0.02);
    }
    return out;
}

} // namespace

// Returns 2 for too few arguments, 1 when rendering or writing fails and 0 on success. Unknown
// options are skipped.
int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: kelo_music <score> <soundfont.sf2> <out.wav> <out.json> [--mono] [--kind K]\n");
        return 2;
    }
    const std::string scorePath = argv[1], soundfont = argv[2], outWav = argv[3], outJson = argv[4];
    bool mono = false;
    std::string kind = "music";
    for (int i = 5; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mono")
            mono = true;
        else if (arg == "--kind" && i + 1 < argc)
            kind = argv[++i];
    }
    KeloTools::AudioBuffer buffer;
    KeloMusic::Score score;
    try {
        std::ifstream in(scorePath);
        if (!in) throw std::runtime_error("cannot open score");
        std::stringstream text;
        text << in.rdbuf();
        score = KeloMusic::parseScore(text.str());
        buffer = renderScore(score, soundfont);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", scorePath.c_str(), e.what());
        return 1;
    }
    // Averaging rather than summing keeps two full-scale channels within range. It happens before
    // finish() so that the finishing works on the samples that get written.
    if (mono) {
        KeloTools::AudioBuffer m;
        m.channels = 1;
        m.samples.resize(buffer.frames());
        for (std::size_t i = 0; i < buffer.frames(); ++i) m.samples[i] = 0.5f * (buffer.at(i, 0) + buffer.at(i, 1));
        buffer = std::move(m);
    }
    KeloTools::FinishOptions options;
    options.loop = score.loop;
    options.targetLoudness = score.loudness;
    // A fade would leave an audible dip at each loop seam, so only one-shots get one.
    options.fadeOutSeconds = score.loop ? 0.0 : 0.05;
    const KeloTools::FinishStats stats = KeloTools::finish(buffer, options);
    std::string error;
    // The sidecar is written only after the WAV succeeded, and error holds the message of
    // whichever step failed.
    if (!KeloTools::writeWav(outWav, buffer, error) ||
        !KeloTools::writeAudioSidecar(outJson, buffer, score.loop, stats, kind, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

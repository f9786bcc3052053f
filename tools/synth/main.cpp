// kelo_synth: renders sound-effect recipes (and finishes externally spoken clips) into the WAV
// files and metadata the game loads.
#include "../audio/AudioBuffer.h"
#include "Recipe.h"
#include "Synth.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Prints the command forms to stderr and returns 2, so a caller can tell a bad command line from a
// failed job, which exits with 1.
int usage() {
    std::fprintf(stderr,
                 "usage: kelo_synth render <recipe.synth> <out.wav> <out.json> [--kind K] [--loudness LUFS]\n"
                 "       kelo_synth finish <in.wav> <out.wav> <out.json> [--kind K] [--loudness LUFS] [--trim]\n"
                 "       kelo_synth speak <line.say> <out.wav> <out.json> --espeak <espeak-ng>\n");
    return 2;
}

// Passed to posix_spawn so that the child process runs with the same environment as this one.
extern "C" char** environ;

// A voice line: "speak key=value ..." settings for espeak-ng and our finishing, every other line
// is the text to say.
struct VoiceLine {
    // These defaults stand for each setting a voice line leaves out, so a file with only text is
    // still valid.
    std::string voice = "en-us+f4";
    int speed = 120, pitch = 60, gap = 2, amplitude = 120;
    // A cutoff of zero or below switches that filter off in main.
    double lowpass = 6500, highpass = 110, loudness = -16.0;
    std::string text;
};

// Builds the settings and the text in one pass. Speak lines may appear anywhere and more than
// once, and the last value given for a key wins. Throws on an unknown key, a bad number or missing
// text, which main reports with the input path.
VoiceLine parseVoiceLine(const std::string& source) {
    VoiceLine line;
    std::istringstream in(source);
    std::string raw;
    while (std::getline(in, raw)) {
        // A comment needs its # in the first column; after leading spaces it would count as spoken
        // text.
        if (raw.empty() || raw[0] == '#') continue;
        std::istringstream words(raw);
        std::string head;
        words >> head;
        // Only the whole first word counts: "speak speed=90" sets the speed, while "speaking
        // softly" is text.
        if (head != "speak") {
            // Text lines are joined with one space, so "Hello" followed by "there" is spoken as
            // "Hello there".
            line.text += (line.text.empty() ? "" : " ") + raw;
            continue;
        }
        std::string kv;
        while (words >> kv) {
            const auto eq = kv.find('=');
            if (eq == std::string::npos) throw std::runtime_error("expected key=value, got '" + kv + "'");
            // Splits at the first equals sign, so later ones stay in the value. Words are cut at
            // whitespace, so a value cannot contain spaces.
            const std::string key = kv.substr(0, eq), value = kv.substr(eq + 1);
            if (key == "voice")
                line.voice = value;
            else if (key == "speed")
                line.speed = std::stoi(value);
            else if (key == "pitch")
                line.pitch = std::stoi(value);
            else if (key == "gap")
                line.gap = std::stoi(value);
            else if (key == "amplitude")
                line.amplitude = std::stoi(value);
            else if (key == "lowpass")
                line.lowpass = std::stod(value);
            else if (key == "highpass")
                line.highpass = std::stod(value);
            else if (key == "loudness")
                line.loudness = std::stod(value);
            else
                throw std::runtime_error("unknown speak setting '" + key + "'");
        }
    }
    if (line.text.empty()) throw std::runtime_error("a voice line needs text");
    return line;
}

// Runs the speech program and waits for it, so the WAV can be read once this returns. The text
// goes in as a single argument with no shell between, so quotes and other special characters need
// no escaping.
void runEspeak(const std::string& espeak, const VoiceLine& line, const std::string& wavOut) {
    std::vector<std::string> args = {espeak,
                                     "-w",
                                     wavOut,
                                     "-v",
                                     line.voice,
                                     "-s",
                                     std::to_string(line.speed),
                                     "-p",
                                     std::to_string(line.pitch),
                                     "-g",
                                     std::to_string(line.gap),
                                     "-a",
                                     std::to_string(line.amplitude),
                                     "--",
                                     line.text};
    // The pointers refer to the strings inside args, so args must stay alive and unchanged until
    // the spawn call.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // The argument array must end with a null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so espeak has to be a path to the program.
    if (posix_spawn(&pid, espeak.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot run " + espeak);
    int status = 0;
    waitpid(pid, &status, 0);
    // Being killed by a signal counts as failure, just like a nonzero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("espeak-ng failed");
}

// Second-order Butterworth section (bilinear), for the voice's gentle band limits.
void butterworth(KeloTools::AudioBuffer& b, double cutoff, bool highpass) {
    // The tangent corrects the frequency warping of the bilinear transform, so the cutoff lands
    // where asked. It must lie above 0 and below half the sample rate.
    const double k = std::tan(std::numbers::pi * cutoff / KeloTools::SampleRate);
    const double norm = 1.0 / (1.0 + std::numbers::sqrt2 * k + k * k);
    // Low-pass by default. With a cutoff at a quarter of the sample rate, k is 1, norm about
    // 0.293, b0 and b2 0.293 and b1 0.586.
    double b0 = k * k * norm, b1 = 2 * b0, b2 = b0;
    // The high-pass weights sum to zero, which removes any constant offset. The feedback terms
    // below serve both filter types.
    if (highpass) {
        b0 = norm;
        b1 = -2 * norm;
        b2 = norm;
    }
    const double a1 = 2 * (k * k - 1) * norm, a2 = (1 - std::numbers::sqrt2 * k + k * k) * norm;
    for (int c = 0; c < b.channels; ++c) {
        // Each channel starts with its own cleared history, so no sound leaks from one channel
        // into the next.
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (std::size_t i = 0; i < b.frames(); ++i) {
            const double x = b.at(i, c);
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            // The history keeps the unfiltered inputs, which lets the output overwrite the buffer
            // in place.
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            b.at(i, c) = static_cast<float>(y);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // Five counts the program name, the mode, the input and both output paths.
    if (argc < 5) return usage();
    const std::string mode = argv[1];
    const std::string input = argv[2], outWav = argv[3], outJson = argv[4];
    std::string kind = mode == "speak" ? "voice" : "sfx";
    std::string espeak;
    double loudness = -16.0;
    bool loudnessGiven = false, trim = false;
    for (int i = 5; i < argc; ++i) {
        // An option that needs a value but comes last fails this test and ends up at the usage
        // message.
        if (!std::strcmp(argv[i], "--kind") && i + 1 < argc) {
            kind = argv[++i];
        } else if (!std::strcmp(argv[i], "--loudness") && i + 1 < argc) {
            loudness = std::atof(argv[++i]);
            loudnessGiven = true;
        } else if (!std::strcmp(argv[i], "--espeak") && i + 1 < argc) {
            espeak = argv[++i];
        } else if (!std::strcmp(argv[i], "--trim")) {
            trim = true;
        } else {
            return usage();
        }
    }
    (void)loudnessGiven;
    if (mode != "render" && mode != "finish" && mode != "speak") return usage();
    KeloTools::AudioBuffer buffer;
    KeloTools::FinishOptions options;
    options.targetLoudness = loudness;
    std::string error;
    try {
        if (mode == "render") {
            std::ifstream in(input);
            if (!in) throw std::runtime_error("cannot open " + input);
            std::stringstream text;
            text << in.rdbuf();
            // The command-line loudness is only the default handed to render; the value that comes
            // back in the result is the one used for finishing.
            KeloSynth::RenderResult result = KeloSynth::render(KeloSynth::parseRecipe(text.str()), loudness);
            buffer = std::move(result.buffer);
            options.loop = result.loop;
            options.targetLoudness = result.loudness;
            options.ceilingDb = result.ceilingDb;
        } else if (mode == "speak") {
            std::ifstream in(input);
            if (!in) throw std::runtime_error("cannot open " + input);
            std::stringstream text;
            text << in.rdbuf();
            const VoiceLine line = parseVoiceLine(text.str());
            if (espeak.empty()) throw std::runtime_error("speak needs --espeak <path>");
            const std::string temp = outWav + ".speech.wav";
            runEspeak(espeak, line, temp);
            const bool read = KeloTools::readAudio(temp, buffer, error);
            // Deleted before the result is checked, so a failed read does not leave the temporary
            // file behind.
            std::remove(temp.c_str());
            if (!read) throw std::runtime_error(error);
            // The formant voice is bright and buzzy; band-limiting it makes it softer for small ears.
            if (line.highpass > 0) butterworth(buffer, line.highpass, true);
            // Skipping zero matters: a low-pass at 0 makes k zero and all input weights zero,
            // which would silence the clip.
            if (line.lowpass > 0) butterworth(buffer, line.lowpass, false);
            KeloTools::trimSilence(buffer, -50.0, 0.04);
            // In speak mode the target comes from the voice line or its default, not from
            // --loudness.
            options.targetLoudness = line.loudness;
            options.fadeOutSeconds = 0.03;
        } else if (mode == "finish") {
            if (!KeloTools::readAudio(input, buffer, error)) throw std::runtime_error(error);
            if (trim) KeloTools::trimSilence(buffer, -55.0, 0.05);
        } else {
            return usage();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", input.c_str(), e.what());
        return 1;
    }
    // Finishing comes after filtering and trimming, since both change the signal it works on.
    const KeloTools::FinishStats stats = KeloTools::finish(buffer, options);
    // The sidecar is written only once the WAV has succeeded, and it takes the stats that
    // finishing returned.
    if (!KeloTools::writeWav(outWav, buffer, error) ||
        !KeloTools::writeAudioSidecar(outJson, buffer, options.loop, stats, kind, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

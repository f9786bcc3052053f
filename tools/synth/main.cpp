// kelo_synth: renders sound-effect recipes (and finishes externally spoken clips) into the WAV
// files and metadata the game loads.
#include "../audio/AudioBuffer.h"
#include "Recipe.h"
#include "Synth.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: kelo_synth render <recipe.synth> <out.wav> <out.json> [--kind K] [--loudness LUFS]\n"
                 "       kelo_synth finish <in.wav> <out.wav> <out.json> [--kind K] [--loudness LUFS] [--trim]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
        return usage();
    const std::string mode = argv[1];
    const std::string input = argv[2], outWav = argv[3], outJson = argv[4];
    std::string kind = "sfx";
    double loudness = -16.0;
    bool loudnessGiven = false, trim = false;
    for (int i = 5; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--kind") && i + 1 < argc) {
            kind = argv[++i];
        } else if (!std::strcmp(argv[i], "--loudness") && i + 1 < argc) {
            loudness = std::atof(argv[++i]);
            loudnessGiven = true;
        } else if (!std::strcmp(argv[i], "--trim")) {
            trim = true;
        } else {
            return usage();
        }
    }
    (void)loudnessGiven;
    KeloTools::AudioBuffer buffer;
    KeloTools::FinishOptions options;
    options.targetLoudness = loudness;
    std::string error;
    try {
        if (mode == "render") {
            std::ifstream in(input);
            if (!in)
                throw std::runtime_error("cannot open " + input);
            std::stringstream text;
            text << in.rdbuf();
            KeloSynth::RenderResult result = KeloSynth::render(KeloSynth::parseRecipe(text.str()), loudness);
            buffer = std::move(result.buffer);
            options.loop = result.loop;
            options.targetLoudness = result.loudness;
            options.ceilingDb = result.ceilingDb;
        } else if (mode == "finish") {
            if (!KeloTools::readAudio(input, buffer, error))
                throw std::runtime_error(error);
            if (trim)
                KeloTools::trimSilence(buffer, -55.0, 0.05);
        } else {
            return usage();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", input.c_str(), e.what());
        return 1;
    }
    const KeloTools::FinishStats stats = KeloTools::finish(buffer, options);
    if (!KeloTools::writeWav(outWav, buffer, error) ||
        !KeloTools::writeAudioSidecar(outJson, buffer, options.loop, stats, kind, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

#pragma once

#include "../audio/AudioBuffer.h"
#include "Recipe.h"

#include <string>

namespace KeloSynth {

struct RenderResult {
    KeloTools::AudioBuffer buffer;
    bool loop = false;
    double loudness = -16.0; // target for finishing
    double ceilingDb = -1.5;
};

// Renders a parsed recipe to one mono buffer (not yet normalised). Loops come out as exactly one
// seamless cycle. Throws std::runtime_error on a bad recipe.
RenderResult render(const Recipe& recipe, double defaultLoudness);

} // namespace KeloSynth

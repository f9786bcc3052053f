#pragma once

#include <map>
#include <string>
#include <vector>

namespace KeloSynth {

// One block of a recipe: a keyword ("clip", "voice", "reverb", "master") and its key=value settings.
struct Block {
    std::string kind;
    int line = 0;
    std::map<std::string, std::string> values;

    bool has(const std::string& key) const { return values.count(key) != 0; }
    double number(const std::string& key, double fallback) const;
    std::string text(const std::string& key, const std::string& fallback) const;
    std::vector<double> numbers(const std::string& key) const; // comma-separated list
};

struct Recipe {
    std::vector<Block> blocks;
};

// Parses a recipe. Lines: "# comment", "<kind> key=value ...", and indented continuation lines that
// add settings to the block above. Throws std::runtime_error with the line number on bad input.
Recipe parseRecipe(const std::string& text);

// "440", "a4", "c#5", "eb3" or "m69" (MIDI note) to Hz.
double parseFrequency(const std::string& text);

} // namespace KeloSynth

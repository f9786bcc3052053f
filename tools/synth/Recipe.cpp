/*
 * Turns recipe text into blocks of string settings and converts those strings to numbers or
 * frequencies when asked. parseRecipe checks only the line structure; which kinds and keys make
 * sense is left to the code that reads the blocks. Conversion is therefore late, and a malformed
 * number surfaces when the Block accessor for it is called. Each block remembers the line it began
 * on so that such late errors can still point into the text.
 */
#include "Recipe.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace KeloSynth {
namespace {

// The whole text must be a number: for "12ms" stod stops after two characters, and the mismatch is
// reported like any other bad number.
double toNumber(const std::string& text, const std::string& key) {
    try {
        std::size_t used = 0;
        const double v = std::stod(text, &used);
        if (used != text.size()) throw std::invalid_argument(text);
        return v;
    } catch (const std::exception&) {
        throw std::runtime_error("'" + key + "' needs a number, got '" + text + "'");
    }
}

} // namespace

double Block::number(const std::string& key, double fallback) const {
    const auto it = values.find(key);
    if (it == values.end()) return fallback;
    try {
        return toNumber(it->second, key);
    } catch (const std::runtime_error& e) {
        // This is the line where the block began, even if the bad value stands on a continuation
        // line below it.
        throw std::runtime_error("line " + std::to_string(line) + ": " + e.what());
    }
}

std::string Block::text(const std::string& key, const std::string& fallback) const {
    const auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

// An absent key gives an empty list, and empty items are skipped, so "1,,2" yields two numbers.
// The key "notes" alone accepts note names.
std::vector<double> Block::numbers(const std::string& key) const {
    std::vector<double> out;
    const auto it = values.find(key);
    if (it == values.end()) return out;
    std::stringstream ss(it->second);
    std::string item;
    while (std::getline(ss, item, ',')) {
        if (item.empty()) continue;
        try {
            if (key == "notes")
                out.push_back(parseFrequency(item));
            else
                out.push_back(toNumber(item, key));
        } catch (const std::runtime_error& e) {
            throw std::runtime_error("line " + std::to_string(line) + ": " + e.what());
        }
    }
    return out;
}

double parseFrequency(const std::string& text) {
    if (text.empty()) throw std::runtime_error("empty frequency");
    const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    // Equal temperament around note 69 at 440 Hz: m69 gives 440 and m81, twelve semitones up,
    // gives 880.
    if (first == 'm') return 440.0 * std::pow(2.0, (toNumber(text.substr(1), "note") - 69.0) / 12.0);
    if (first >= 'a' && first <= 'g') {
        static const int semis[] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
        int semitone = semis[first - 'a'];
        std::size_t i = 1;
        // Only the first letter names the note; a later 'b' is a flat. "bb3" is 11 - 1 = 10
        // semitones above C, hence note 58, about 233.1 Hz.
        while (i < text.size() && (text[i] == '#' || text[i] == 'b')) {
            semitone += text[i] == '#' ? 1 : -1;
            ++i;
        }
        const double octave = toNumber(text.substr(i), "note octave");
        const double midi = 12.0 * (octave + 1.0) + semitone;
        return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
    }
    return toNumber(text, "frequency");
}

Recipe parseRecipe(const std::string& text) {
    Recipe recipe;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // '#' starts a comment at the line start or after a blank, so note names like c#5 still work.
        std::size_t hash = std::string::npos;
        for (std::size_t i = 0; i < raw.size(); ++i)
            if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
                hash = i;
                break;
            }
        std::string line = hash == std::string::npos ? raw : raw.substr(0, hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const bool continuation = line[0] == ' ' || line[0] == '\t';
        std::istringstream words(line);
        std::string word;
        if (!continuation) {
            words >> word;
            Block block;
            block.kind = word;
            block.line = lineNo;
            recipe.blocks.push_back(block);
        } else if (recipe.blocks.empty()) {
            throw std::runtime_error("line " + std::to_string(lineNo) + ": settings before any block");
        }
        // Taken after the push_back above, which could have moved the blocks and left an earlier
        // reference dangling.
        Block& block = recipe.blocks.back();
        while (words >> word) {
            const auto eq = word.find('=');
            if (eq == std::string::npos || eq == 0 || eq + 1 == word.size())
                throw std::runtime_error("line " + std::to_string(lineNo) + ": expected key=value, got '" + word + "'");
            // A repeated key replaces the earlier value, also across continuation lines.
            block.values[word.substr(0, eq)] = word.substr(eq + 1);
        }
    }
    return recipe;
}

} // namespace KeloSynth

#pragma once
// Checks that a generated asset a scene, template or data asset refers to exists and loads. Header
// only, so that any test folder can include "content/ContentCheck.h" and check its own references:
//   EXPECT_EQ(ContentCheck::CheckReference("art/kelo/idle_0"), "");
// Each check returns an empty string when the asset is good, otherwise what is wrong with it.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <nlohmann/json.hpp>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ContentCheck {

inline std::string GeneratedDir() { return KELO_GENERATED_ASSETS_DIR; }

/// The manifest the content build writes; an empty object when it is missing or unreadable.
inline const nlohmann::json& Manifest() {
    static const nlohmann::json manifest = [] {
        std::ifstream in(GeneratedDir() + "/content-manifest.json");
        nlohmann::json j = nlohmann::json::object();
        if (in) {
            try {
                in >> j;
            } catch (...) {
                j = nlohmann::json::object();
            }
        }
        return j;
    }();
    return manifest;
}

/// The manifest entry of a sprite or sound path (null when it is not listed).
inline nlohmann::json ManifestEntry(const std::string& path) {
    const nlohmann::json& m = Manifest();
    for (const char* section : {"sprites", "sounds", "fonts"})
        if (m.contains(section))
            for (const auto& e : m[section])
                if (e.value("path", "") == path) return e;
    return nullptr;
}

struct Image {
    int width = 0, height = 0;
    std::string error;
};

inline Image LoadImage(const std::string& file) {
    Image out;
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) {
        out.error = file + " does not decode: " + IMG_GetError();
        return out;
    }
    out.width = s->w;
    out.height = s->h;
    SDL_FreeSurface(s);
    return out;
}

/// "art/<group>/<name>": both densities decode, 2× is exactly twice 1×, the metadata is complete
/// and consistent with the picture.
inline std::string CheckSprite(const std::string& path) {
    const std::string base = GeneratedDir() + "/" + path;
    const Image one = LoadImage(base + ".png");
    if (!one.error.empty()) return one.error;
    const Image two = LoadImage(base + "@2x.png");
    if (!two.error.empty()) return two.error;
    if (two.width != 2 * one.width || two.height != 2 * one.height)
        return path + ": @2x is " + std::to_string(two.width) + "x" + std::to_string(two.height) + ", 1x is " +
               std::to_string(one.width) + "x" + std::to_string(one.height);
    std::ifstream in(base + ".sprite.json");
    if (!in) return path + ": no .sprite.json";
    nlohmann::json meta;
    try {
        in >> meta;
    } catch (const std::exception& e) {
        return path + ".sprite.json: " + e.what();
    }
    if (meta.value("ppu", 0) != 100) return path + ": ppu is not 100";
    if (!meta.contains("pivot") || !meta["pivot"].is_array() || meta["pivot"].size() != 2)
        return path + ": pivot must be [x, y]";
    for (const auto& p : meta["pivot"])
        if (!p.is_number() || p.get<double>() < 0.0 || p.get<double>() > 1.0) return path + ": pivot outside 0..1";
    if (meta.contains("border")) {
        const auto& b = meta["border"];
        if (!b.is_array() || b.size() != 4) return path + ": border must be [left, bottom, right, top]";
        for (const auto& v : b)
            if (!v.is_number() || v.get<double>() < 0) return path + ": negative border";
        if (b[0].get<double>() + b[2].get<double>() >= one.width ||
            b[1].get<double>() + b[3].get<double>() >= one.height)
            return path + ": border leaves nothing to stretch";
    }
    return "";
}

struct Clip {
    int channels = 0, sampleRate = 0;
    std::vector<float> samples; // interleaved
    std::string error;
    std::size_t Frames() const { return channels ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

inline Clip LoadClip(const std::string& file) {
    Clip c;
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) {
        c.error = file + " does not open: " + sf_strerror(nullptr);
        return c;
    }
    c.channels = info.channels;
    c.sampleRate = info.samplerate;
    c.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t got = sf_readf_float(f, c.samples.data(), info.frames);
    sf_close(f);
    if (got != info.frames) c.error = file + ": short read";
    return c;
}

inline double PeakDb(const Clip& c) {
    float peak = 0;
    for (float s : c.samples) peak = std::max(peak, std::fabs(s));
    return peak > 0 ? 20.0 * std::log10(peak) : -200.0;
}

/// A loop must not click where it wraps: the step from its last frame to its first must look like
/// the steps around it, and the level must not jump (a fade at either end pumps on every cycle).
inline std::string CheckSeam(const Clip& c, const std::string& name) {
    const std::size_t n = c.Frames();
    // Half-second windows: long enough that a downbeat after a closing rest is not a "jump", short
    // enough to catch a fade at either end.
    const std::size_t window = std::min<std::size_t>(n / 4, static_cast<std::size_t>(c.sampleRate / 2));
    if (window < 64 || n < 256) return name + ": too short to loop";
    auto at = [&](std::size_t frame, int ch) { return c.samples[(frame % n) * c.channels + ch]; };
    for (int ch = 0; ch < c.channels; ++ch) {
        double neighbourStep = 0;
        for (std::size_t i = n - 32; i < n + 32; ++i)
            if (i != n - 1)
                neighbourStep = std::max(neighbourStep, static_cast<double>(std::fabs(at(i + 1, ch) - at(i, ch))));
        const double seamStep = std::fabs(at(0, ch) - at(n - 1, ch));
        if (seamStep > 2.0 * neighbourStep + 0.002)
            return name + ": the loop clicks at its seam (step " + std::to_string(seamStep) + ", nearby at most " +
                   std::to_string(neighbourStep) + ")";
        double headPower = 0, tailPower = 0;
        for (std::size_t i = 0; i < window; ++i) {
            headPower += at(i, ch) * at(i, ch);
            tailPower += at(n - window + i, ch) * at(n - window + i, ch);
        }
        const double ratioDb = 10.0 * std::log10((headPower + 1e-9) / (tailPower + 1e-9));
        if (std::fabs(ratioDb) > 9.0)
            return name + ": the loop's level jumps by " + std::to_string(ratioDb) + " dB at its seam";
    }
    return "";
}

/// "sound/<group>/<name>" or "music/<name>": a 44.1 kHz WAV that libsndfile reads, not empty, never
/// above -1 dBFS; sound effects are mono; loops (as the manifest says) wrap seamlessly.
inline std::string CheckSound(const std::string& path) {
    const Clip c = LoadClip(GeneratedDir() + "/" + path + ".wav");
    if (!c.error.empty()) return c.error;
    if (c.sampleRate != 44100) return path + ": sample rate " + std::to_string(c.sampleRate);
    if (c.Frames() == 0) return path + ": empty";
    if (path.rfind("sound/", 0) == 0 && c.channels != 1) return path + ": sound effects must be mono";
    const double peak = PeakDb(c);
    if (peak > -1.0) return path + ": peaks at " + std::to_string(peak) + " dBFS (the ceiling is -1)";
    if (peak < -40.0) return path + ": nearly silent (peak " + std::to_string(peak) + " dBFS)";
    const nlohmann::json entry = ManifestEntry(path);
    if (entry.is_object() && entry.value("loop", false)) return CheckSeam(c, path);
    return "";
}

/// "fonts/<name>": SDL_ttf opens it and it has the glyphs our texts use.
inline std::string CheckFont(const std::string& path) {
    const std::string file = GeneratedDir() + "/" + path + ".ttf";
    if (!TTF_WasInit() && TTF_Init() != 0) return std::string("TTF_Init: ") + TTF_GetError();
    TTF_Font* font = TTF_OpenFont(file.c_str(), 24);
    if (!font) return file + " does not open: " + TTF_GetError();
    std::string missing;
    for (char ch : std::string("0123456789/ ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!?.,'"))
        if (!TTF_GlyphIsProvided(font, static_cast<Uint16>(ch))) missing += ch;
    TTF_CloseFont(font);
    return missing.empty() ? "" : path + ": no glyphs for \"" + missing + "\"";
}

/// Any generated asset path, as scenes and data assets write them.
inline std::string CheckReference(const std::string& path) {
    if (path.rfind("art/", 0) == 0) return CheckSprite(path);
    if (path.rfind("sound/", 0) == 0 || path.rfind("music/", 0) == 0) return CheckSound(path);
    if (path.rfind("fonts/", 0) == 0) return CheckFont(path);
    return path + ": not a generated asset path (art/, sound/, music/, fonts/)";
}

/// Every reference in a list; the result names each bad one on its own line.
inline std::string CheckReferences(const std::vector<std::string>& paths) {
    std::string all;
    for (const auto& p : paths) {
        const std::string e = CheckReference(p);
        if (!e.empty()) all += e + "\n";
    }
    return all;
}

/// An animator's states with the sprite frames each shows: every state needs at least one frame and
/// every frame must be a good sprite. Animator assets can feed their states through this.
inline std::string CheckAnimatorStates(const std::string& animator,
                                       const std::vector<std::pair<std::string, std::vector<std::string>>>& states) {
    std::string all;
    if (states.empty()) return animator + ": no states\n";
    for (const auto& [state, frames] : states) {
        if (frames.empty()) all += animator + "." + state + ": no frames\n";
        for (const auto& f : frames) {
            const std::string e = CheckSprite(f);
            if (!e.empty()) all += animator + "." + state + ": " + e + "\n";
        }
    }
    return all;
}

} // namespace ContentCheck

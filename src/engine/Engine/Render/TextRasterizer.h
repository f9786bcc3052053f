#pragma once
#include "Engine/Core/Color.h"
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

class Font;
class Texture;

/// How a text is drawn: the glyphs' colour (white glyphs are tinted when drawn) and the width in
/// pixels its lines wrap at (0: only at line breaks).
struct TextStyle {
    Color color = Color::White();
    int wrapWidth = 0;
};

/// The size of a line of text in pixels.
struct TextExtent {
    int width = 0, height = 0;
};

/// Turns text into pixels. Every text the engine draws (UI texts, text in the world) is rasterised
/// here, with one cache keyed by font, pixel size, text and style: the same text asked for twice is
/// made once. A cached texture lives while anyone holds it; when the cache holds more than its
/// capacity, the least recently used of the textures no one else holds are dropped.
class TextRasterizer {
public:
    struct Stats {
        int rasterised = 0; // texts turned into pixels
        int hits = 0;       // requests answered from the cache
        int evicted = 0;    // cached textures dropped to stay within the capacity
    };

    explicit TextRasterizer(size_t capacity = 256);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    /// The engine's rasteriser, shared by the UI and the world.
    static TextRasterizer& Shared();

    /// The text's pixels; null for an empty text or a font that cannot be used (warned once).
    std::shared_ptr<Texture> Rasterize(const Font* font, int pixelSize, const std::string& text,
                                       const TextStyle& style = {});
    /// The size of one line of text without drawing it; nullopt when the font cannot be used.
    std::optional<TextExtent> Measure(const Font* font, int pixelSize, const std::string& text);

    /// Closes the font's faces and drops its cached texts (the font is going away).
    void ForgetFont(const Font& font);
    /// Drops every cached text and face.
    void Clear();
    size_t CachedCount() const;
    const Stats& GetStats() const;
    void ResetStats();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Engine

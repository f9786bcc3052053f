/*
 * Renders UTF-8 text to textures through SDL_ttf and keeps the results in a least-recently-used
 * cache. Rasterize builds a Key from clamped inputs and answers from the index when it can;
 * otherwise it gets a face for that font and size, renders, puts the texture at the front of the
 * list and trims from the back. The list holds the entries and the index holds iterators into it,
 * so both must change together. Nothing here locks, so calls on one rasteriser must not overlap.
 */
#include "Engine/Render/TextRasterizer.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Font.h"
#include "Engine/Render/SdlPixels.h"
#include "Engine/Render/Texture.h"
#include <SDL_ttf.h>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

namespace Engine {

namespace {
struct Key {
    uint64_t font = 0; // the font's instance id: never reused, unlike its address
    int pixels = 0, wrap = 0;
    uint32_t rgba = 0;
    std::string text;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    size_t operator()(const Key& k) const {
        size_t h = std::hash<std::string>()(k.text);
        auto mix = [&h](uint64_t v) { h ^= std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(k.font);
        // Both ints share one 64-bit word, pixels in the high half and wrap in the low half. The
        // casts through uint32_t keep a negative value from spreading its sign bits over the other
        // half.
        mix(static_cast<uint64_t>(static_cast<uint32_t>(k.pixels)) << 32 | static_cast<uint32_t>(k.wrap));
        mix(k.rgba);
        return h;
    }
};

// Clamps to 0..1 and rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.f + 0.5f); }

bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("Font: SDL_ttf could not start: ") + TTF_GetError());
        return false;
    }
    return true;
}
} // namespace

struct TextRasterizer::Impl {
    struct Entry {
        Key key;
        std::shared_ptr<Texture> texture;
    };
    size_t capacity;
    std::list<Entry> lru; // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index;
    // Keyed by font id and pixel size, because an SDL_ttf face is opened at one size.
    std::map<std::pair<uint64_t, int>, TTF_Font*> faces;
    std::set<uint64_t> failed; // fonts that could not be opened: warned once, not tried again
    Stats stats;

    TTF_Font* Face(const Font* font, int pixels) {
        // Failure is recorded per font, not per size, so one size that fails to open stops later
        // attempts at new sizes until ForgetFont or Clear.
        if (!font || font->File().empty() || failed.count(font->InstanceId())) return nullptr;
        auto key = std::make_pair(font->InstanceId(), pixels);
        if (auto it = faces.find(key); it != faces.end()) return it->second;
        if (!EnsureTtf()) {
            failed.insert(font->InstanceId());
            return nullptr;
        }
        TTF_Font* f = TTF_OpenFont(font->File().c_str(), pixels);
        if (!f) {
            Log::Warning("Font '" + font->File() + "': " + TTF_GetError());
            failed.insert(font->InstanceId());
            return nullptr;
        }
        faces[key] = f;
        return f;
    }

    void CloseFaces(uint64_t font) {
        for (auto it = faces.begin(); it != faces.end();) {
            if (it->first.first != font) {
                ++it;
                continue;
            }
            // A face may not be closed once SDL_ttf has shut down, so then the pointer is just
            // dropped.
            if (TTF_WasInit()) TTF_CloseFont(it->second);
            it = faces.erase(it);
        }
    }

    void Trim() {
        // Walks from the oldest entry towards the newest and stops once the index fits. Entries in
        // use are stepped over, so the cache can stay above its capacity: with capacity 2 and
        // three textures all held elsewhere, nothing is evicted.
        for (auto it = lru.end(); index.size() > capacity && it != lru.begin();) {
            --it;
            if (it->texture.use_count() > 1) continue; // still drawn somewhere
            index.erase(it->key);
            it = lru.erase(it);
            ++stats.evicted;
        }
    }
};

TextRasterizer::TextRasterizer(size_t capacity) : impl_(std::make_unique<Impl>()) { impl_->capacity = capacity; }

TextRasterizer::~TextRasterizer() { Clear(); }

TextRasterizer& TextRasterizer::Shared() {
    // Never destroyed: fonts held by the asset database leave it from static destructors at exit.
    static auto* shared = new TextRasterizer();
    return *shared;
}

std::shared_ptr<Texture> TextRasterizer::Rasterize(const Font* font, int pixelSize, const std::string& text,
                                                   const TextStyle& style) {
    if (!font || text.empty()) return nullptr;
    // Clamped before the key is built, so sizes 0 and -3 share the entry of size 1.
    pixelSize = std::max(1, pixelSize);
    // Colours are compared as packed bytes, so two float colours that round to the same bytes hit
    // the same entry.
    Key key{font->InstanceId(), pixelSize, std::max(0, style.wrapWidth),
            static_cast<uint32_t>(Byte(style.color.r)) << 24 | static_cast<uint32_t>(Byte(style.color.g)) << 16 |
                static_cast<uint32_t>(Byte(style.color.b)) << 8 | Byte(style.color.a),
            text};
    Impl& m = *impl_;
    if (auto it = m.index.find(key); it != m.index.end()) {
        // Splice relinks the node without copying it, so the iterator stored in the index stays
        // valid.
        m.lru.splice(m.lru.begin(), m.lru, it->second);
        ++m.stats.hits;
        return it->second->texture;
    }
    TTF_Font* face = m.Face(font, pixelSize);
    if (!face) return nullptr;
    SDL_Color color{static_cast<Uint8>(key.rgba >> 24), static_cast<Uint8>(key.rgba >> 16),
                    static_cast<Uint8>(key.rgba >> 8), static_cast<Uint8>(key.rgba)};
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(face, text.c_str(), color, static_cast<Uint32>(key.wrap));
    int w = 0, h = 0;
    std::vector<uint8_t> pixels = SdlPixels::TakeRgba(s, w, h);
    // A failed render is not cached, so the same text is tried again at the next request.
    if (pixels.empty()) return nullptr;
    auto texture = std::make_shared<Texture>(w, h, std::move(pixels));
    ++m.stats.rasterised;
    // The entry goes in first because the index needs its iterator; it takes a copy of the key,
    // which is moved away on the next line.
    m.lru.push_front({key, texture});
    m.index.emplace(std::move(key), m.lru.begin());
    // The local texture pointer still counts as a holder here, so the new entry cannot be evicted
    // by its own insertion.
    m.Trim();
    return texture;
}

// Shares the open faces with Rasterize, but the measured sizes are not cached.
std::optional<TextExtent> TextRasterizer::Measure(const Font* font, int pixelSize, const std::string& text) {
    TTF_Font* face = impl_->Face(font, std::max(1, pixelSize));
    if (!face) return std::nullopt;
    TextExtent e;
    if (TTF_SizeUTF8(face, text.c_str(), &e.width, &e.height) != 0) return std::nullopt;
    return e;
}

void TextRasterizer::ForgetFont(const Font& font) {
    Impl& m = *impl_;
    uint64_t id = font.InstanceId();
    for (auto it = m.lru.begin(); it != m.lru.end();) {
        if (it->key.font != id) {
            ++it;
            continue;
        }
        // The index entry goes first, because the key used to find it lives in the list node
        // erased next.
        m.index.erase(it->key);
        it = m.lru.erase(it);
    }
    m.CloseFaces(id);
    // The id gets a fresh start, so a later request may try to open the font again.
    m.failed.erase(id);
}

// Textures that callers still hold outlive this; the statistics are left as they are.
void TextRasterizer::Clear() {
    Impl& m = *impl_;
    m.index.clear();
    m.lru.clear();
    if (TTF_WasInit())
        for (auto& [key, face] : m.faces) TTF_CloseFont(face);
    m.faces.clear();
    m.failed.clear();
}

size_t TextRasterizer::CachedCount() const { return impl_->index.size(); }
const TextRasterizer::Stats& TextRasterizer::GetStats() const { return impl_->stats; }
void TextRasterizer::ResetStats() { impl_->stats = {}; }

} // namespace Engine

/*
 * Loads sprites for the asset database and builds a few generated textures. A path leads to a
 * built-in shape or to a PNG with optional JSON metadata, and textures are looked up in the
 * database by key first, so frames of a sheet share one. Unknown shapes, images that are missing
 * or fail to load, and frame numbers outside the metadata's list give a warning and a placeholder
 * instead of a failed load. A static initialiser registers the loader.
 */
#include "Engine/Render/Sprite.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Assets/ReadWholeFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Render/BuiltinSprites.h"
#include "Engine/Render/Screen.h"
#include "Engine/Render/Texture.h"
#include <cmath>
#include <fstream>
#include <sstream>

namespace Engine {

namespace {

Texture* LoadTextureShared(const std::string& file, std::string& error) {
    std::string key = "texture:" + file;
    auto& db = AssetDatabase::Get();
    // Several sprites (frames of a sheet) share one texture; the database keeps it once.
    for (Texture* t : db.LoadedOfType<Texture>())
        if (db.PathOf(t) == key) return t;
    auto tex = Texture::LoadFile(file, error);
    if (!tex) return nullptr;
    return static_cast<Texture*>(db.Add(key, std::move(tex)));
}

float Num(const Json& j, size_t i, float def) {
    // Missing or non-numeric entries fall back to def, so a border of [4, 6] reads as 4, 6, 0, 0.
    return (j.is_array() && j.size() > i && j[i].is_number()) ? j[i].get<float>() : def;
}

std::unique_ptr<Object> MakePlaceholder(const std::string& path) {
    auto s = std::make_unique<Sprite>();
    s->texture = Sprite::PlaceholderTexture();
    // 64 pixels at 100 per unit make the placeholder 0.64 world units wide and high.
    s->w = s->h = 64;
    s->pixelsPerUnit = 100;
    s->placeholder = true;
    s->SetName(path);
    return s;
}

std::unique_ptr<Object> LoadSprite(const std::string& path, std::string& error) {
    auto& db = AssetDatabase::Get();
    if (path.rfind("builtin/", 0) == 0) {
        if (auto b = BuiltinSprites::Make(path.substr(8))) return b;
        Log::Warning("Sprite '" + path + "': no such built-in shape, drawing a placeholder");
        return MakePlaceholder(path);
    }
    std::string base = path;
    // -1 means that no frame was asked for. A path ending in name#2 gives frame 2, and atoi turns
    // a suffix that is not a number into 0.
    int frame = -1;
    if (auto hash = path.find('#'); hash != std::string::npos) {
        base = path.substr(0, hash);
        frame = std::atoi(path.c_str() + hash + 1);
    }
    std::optional<Json> meta;
    std::string metaFile = db.FindFile(base + ".sprite.json");
    if (!metaFile.empty()) {
        std::string text;
        ReadWholeFile(metaFile, text);
        meta = AssetDatabase::ParseJsonText(text, base + ".sprite.json");
    }
    // The double-resolution image is used on tall views so art stays sharp.
    float scale = 1;
    std::string file;
    // scale stays 1 when the @2x file is absent, so the plain PNG is measured in its own pixels.
    // The height is read at load time; a later resize does not alter a sprite already built.
    if (Screen::Height() > 1000) {
        file = db.FindFile(base + "@2x.png");
        if (!file.empty()) scale = 2;
    }
    if (file.empty()) file = db.FindFile(base + ".png");
    if (file.empty()) {
        Log::Warning("Sprite '" + path + "': " + base + ".png not found, drawing a placeholder");
        return MakePlaceholder(path);
    }
    std::string err;
    Texture* tex = LoadTextureShared(file, err);
    if (!tex) {
        Log::Warning("Sprite '" + path + "': " + err + ", drawing a placeholder");
        return MakePlaceholder(path);
    }
    auto s = std::make_unique<Sprite>();
    s->texture = tex;
    s->w = static_cast<float>(tex->Width());
    s->h = static_cast<float>(tex->Height());
    float ppu = 100;
    // Metadata counts pixels of the plain image, so borders and frame rectangles are multiplied by
    // scale to fit the @2x texture. Pivots are fractions and need no scaling.
    if (meta && meta->is_object()) {
        const Json& m = *meta;
        ppu = m.value("ppu", 100.f);
        if (m.contains("pivot")) s->pivot = {Num(m["pivot"], 0, 0.5f), Num(m["pivot"], 1, 0.5f)};
        if (m.contains("border")) {
            s->borderLeft = Num(m["border"], 0, 0) * scale;
            s->borderBottom = Num(m["border"], 1, 0) * scale;
            s->borderRight = Num(m["border"], 2, 0) * scale;
            s->borderTop = Num(m["border"], 3, 0) * scale;
        }
        if (frame >= 0) {
            const Json* frames = m.contains("frames") && m["frames"].is_array() ? &m["frames"] : nullptr;
            if (!frames || static_cast<size_t>(frame) >= frames->size()) {
                Log::Warning("Sprite '" + path + "': no frame " + std::to_string(frame) + " in " + base +
                             ".sprite.json, drawing a placeholder");
                return MakePlaceholder(path);
            }
            const Json& f = (*frames)[static_cast<size_t>(frame)];
            // A frame is either an object with a rect or the bare array itself. An object without
            // a rect yields an empty array and so a rectangle of zero size.
            const Json& r = f.is_object() ? f.value("rect", Json::array()) : f;
            s->x = Num(r, 0, 0) * scale;
            s->y = Num(r, 1, 0) * scale;
            s->w = Num(r, 2, 0) * scale;
            s->h = Num(r, 3, 0) * scale;
            // A frame's own pivot replaces the one given for the whole sheet.
            if (f.is_object() && f.contains("pivot")) s->pivot = {Num(f["pivot"], 0, 0.5f), Num(f["pivot"], 1, 0.5f)};
        }
    } else if (frame >= 0) {
        // The sprite still loads and covers the whole image.
        Log::Warning("Sprite '" + path + "': frame requested but " + base + ".sprite.json is missing");
    }
    // Scaling the density along with the pixels keeps the world size: 100 pixels at 100 per unit
    // and 200 pixels at 200 per unit are both 1 unit.
    s->pixelsPerUnit = ppu * scale;
    (void)error;
    return s;
}

// Searches for the key before generating anything, so pixel runs once per texel on first use and
// later calls share the result. pixel receives x, y, w, h and returns the colour as 0xRRGGBBAA.
Texture* MakeShared(const std::string& key, int w, int h, uint32_t (*pixel)(int, int, int, int)) {
    auto& db = AssetDatabase::Get();
    for (Texture* t : db.LoadedOfType<Texture>())
        if (db.PathOf(t) == key) return t;
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<size_t>(y * w + x)] = pixel(x, y, w, h);
    return static_cast<Texture*>(db.Add(key, Texture::FromPixels(w, h, px)));
}

[[maybe_unused]] const bool registered = [] {
    AssetDatabase::Get().RegisterLoader(typeid(Sprite), LoadSprite);
    return true;
}();

} // namespace

// A null texture gives a sprite of zero size. The sprite is moved into the database, so the caller
// must not delete the returned pointer.
Sprite* Sprite::Create(const std::string& path, Texture* texture, float ppu, Vec2 pivot) {
    auto s = std::make_unique<Sprite>();
    s->texture = texture;
    s->w = texture ? static_cast<float>(texture->Width()) : 0;
    s->h = texture ? static_cast<float>(texture->Height()) : 0;
    s->pixelsPerUnit = ppu;
    s->pivot = pivot;
    return static_cast<Sprite*>(AssetDatabase::Get().Add(path, std::move(s)));
}

Texture* Sprite::PlaceholderTexture() {
    return MakeShared("texture:placeholder", 16, 16, [](int x, int y, int, int) -> uint32_t {
        // Checks are 4 pixels wide: x = 5, y = 0 gives 1 + 0, which is odd and takes the dark
        // colour.
        bool check = ((x / 4) + (y / 4)) % 2 == 0;
        return check ? 0xFF00FFFFu : 0x400040FFu;
    });
}

Texture* Sprite::DiscTexture() {
    return MakeShared("texture:disc", 32, 32, [](int x, int y, int w, int h) -> uint32_t {
        // Texel centres are mapped to -1..1, which keeps the disc symmetric: x = 0 of 32 gives 0.5
        // / 32 * 2 - 1, about -0.97.
        float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1;
        float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        // Opaque up to 0.6 of the radius, then fading linearly to nothing at the edge: d = 0.8
        // gives 0.2 / 0.4 = 0.5. The colour stays white throughout, so the fading rim does not
        // darken when blended.
        float a = d >= 1 ? 0.f : (d < 0.6f ? 1.f : (1 - d) / 0.4f);
        return 0xFFFFFF00u | static_cast<uint32_t>(a * 255.f);
    });
}

Texture* Sprite::WhiteTexture() {
    return MakeShared("texture:white", 1, 1, [](int, int, int, int) -> uint32_t { return 0xFFFFFFFFu; });
}

} // namespace Engine

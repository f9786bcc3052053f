/*
 * Draws white shapes in code and wraps each one in a sprite. Make picks a shape function by name,
 * Rasterise samples it into a texture whose alpha is the coverage, and the texture goes into the
 * asset database before the sprite is pointed at it. An unknown name returns null before anything
 * is added.
 */
#include "Engine/Render/BuiltinSprites.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/Texture.h"
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Engine {

namespace {
/// Coverage of a shape at a pixel, with 4x4 supersampling for smooth edges.
std::unique_ptr<Texture> Rasterise(int size, const std::function<float(float, float)>& inside) {
    std::vector<uint32_t> px(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float cover = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Shape space: -1..1, y up.
                    float fx =
                        ((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4) / static_cast<float>(size)) * 2 -
                        1;
                    // Row 0 is the top of the image, so y is flipped: with size 4 the first sample
                    // row gives 1 - 0.0625 = 0.9375.
                    float fy =
                        1 -
                        ((static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4) / static_cast<float>(size)) * 2;
                    cover += inside(fx, fy);
                }
            cover /= 16;
            // Adding 0.5 rounds to nearest: 8 of 16 samples inside gives 0.5, which becomes alpha
            // 128.
            auto a = static_cast<uint32_t>(std::clamp(cover, 0.f, 1.f) * 255.f + 0.5f);
            // Alpha is the low byte; the colour stays white even where coverage is zero.
            px[static_cast<size_t>(y * size + x)] = 0xFFFFFF00u | a;
        }
    return Texture::FromPixels(size, size, px);
}

float Star(float x, float y) {
    float a = std::atan2(y, x), r = std::sqrt(x * x + y * y);
    // k is 1 at a tip and 0 midway between tips; subtracting a quarter turn puts one tip at the
    // top.
    float k = std::cos(5 * (a - 1.5707963f)) * 0.5f + 0.5f; // five points, one up
    // The outline runs from radius 0.45 in the notches to 0.98 at the tips. Cubing k narrows the
    // points: k = 0.5 reaches only about 0.52.
    return r <= 0.45f + 0.53f * std::pow(k, 3.f) ? 1.f : 0.f;
}
} // namespace

std::unique_ptr<Sprite> BuiltinSprites::Make(const std::string& name) {
    std::unique_ptr<Texture> tex;
    float ppu = 0;
    float border = 0;
    if (name == "white") {
        tex = Rasterise(4, [](float, float) { return 1.f; });
    } else if (name == "square") {
        tex = Rasterise(64, [](float, float) { return 1.f; });
    } else if (name == "circle") {
        tex = Rasterise(128, [](float x, float y) { return x * x + y * y <= 1 ? 1.f : 0.f; });
    } else if (name == "ring") {
        tex = Rasterise(128, [](float x, float y) {
            // This is the squared radius, so the hole has a radius of about 0.74, the root of
            // 0.55.
            float r = x * x + y * y;
            return r <= 1 && r >= 0.55f ? 1.f : 0.f;
        });
    } else if (name == "triangle") {
        // The apex is at y = 0.9 and the base at y = -0.9, where the half width is 1.8 * 0.55 =
        // 0.99.
        tex = Rasterise(128,
                        [](float x, float y) { return y >= -0.9f && std::fabs(x) <= (0.9f - y) * 0.55f ? 1.f : 0.f; });
    } else if (name == "star") {
        tex = Rasterise(128, Star);
    } else if (name == "checker") {
        // Two tones in alpha so a tint keeps the pattern.
        tex = Rasterise(64, [](float x, float y) { return (x < 0) == (y < 0) ? 1.f : 0.6f; });
    } else if (name == "panel") {
        tex = Rasterise(48, [](float x, float y) {
            // Rounded box with a darker rim (lower alpha) a sliced sprite keeps at every size.
            float dx = std::max(std::fabs(x) - 0.5f, 0.f), dy = std::max(std::fabs(y) - 0.5f, 0.f);
            // Distance from an inner box of half size 0.5, which is what rounds the corners.
            float d = std::sqrt(dx * dx + dy * dy);
            // The rim spans distances 0.3 to 0.5, about 5 of the 48 pixels, well inside the 16
            // pixel border.
            return d > 0.5f ? 0.f : (d > 0.3f ? 1.f : 0.85f);
        });
        border = 16;
        ppu = 48; // borders of 16 px = 1/3 unit
    } else if (name == "soft") {
        tex = Rasterise(64, [](float x, float y) {
            float r = std::sqrt(x * x + y * y);
            return r >= 1 ? 0.f : 1 - r * r;
        });
    } else {
        return nullptr;
    }
    // The move leaves tex empty, so the size below is read through the returned pointer.
    auto* t = static_cast<Texture*>(AssetDatabase::Get().Add("texture:builtin/" + name, std::move(tex)));
    auto s = std::make_unique<Sprite>();
    s->texture = t;
    s->w = static_cast<float>(t->Width());
    s->h = static_cast<float>(t->Height());
    // One world unit across, whatever the raster size.
    s->pixelsPerUnit = ppu > 0 ? ppu : s->w;
    s->borderLeft = s->borderRight = s->borderTop = s->borderBottom = border;
    return s;
}

} // namespace Engine

/*
 * Turns a sprite into textured quads or a warped grid for one camera. Draw first drops sprites
 * that are missing, fully transparent or outside the view, then lays out the rest around the pivot
 * in local units. Frame2D takes those points to the world, the camera view takes them to pixels,
 * and the batcher receives the result. Bounds and Draw work out the rectangle by the same formula,
 * so a change to one belongs in the other too, or culling would test the wrong area.
 */
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Render/CameraView.h"
#include "Engine/Render/DrawBatcher.h"
#include "Engine/Render/Texture.h"
#include <algorithm>
#include <cmath>

namespace Engine {

KELO_REGISTER_TYPE(SpriteRenderer)
    .Op("SetFlipX", &SpriteRenderer::SetFlipX)
    .Op("SetFlipY", &SpriteRenderer::SetFlipY)
    .Op("SetAlpha", &SpriteRenderer::SetAlpha)
    .OpRaw("SetSprite", [](SpriteRenderer& r, const Json& a) {
        // A value that is not a string leaves the current sprite in place.
        if (a.is_string()) r.SetSprite(AssetDatabase::Get().Load<Sprite>(a.get<std::string>()));
    });

void SpriteRenderer::Reflect(Archive& ar) {
    ar("sprite", sprite_);
    ar("color", color_);
    ar("flipX", flipX_);
    ar("flipY", flipY_);
    ar("drawMode", drawMode_);
    ar("size", size_);
    ar("material", material_);
    ReflectRenderer(ar);
}

namespace {
/// Object-to-world mapping of the x/y plane, computed once per renderer.
struct Frame2D {
    // o is where the local origin lands in the world; ax and ay are the world steps for one local
    // unit along x and y, with the translation subtracted out.
    Vec2 o, ax, ay;
    explicit Frame2D(const Transform& t) {
        Vec3 p0 = t.TransformPoint({0, 0, 0});
        o = {p0.x, p0.y};
        Vec3 px = t.TransformPoint({1, 0, 0}) - p0, py = t.TransformPoint({0, 1, 0}) - p0;
        ax = {px.x, px.y};
        ay = {py.x, py.y};
    }
    Vec2 operator()(float x, float y) const { return o + ax * x + ay * y; }
};

struct Emitter {
    DrawBatcher& batch;
    const CameraView& view;
    const Frame2D& frame;
    Texture* tex;
    Color color;
    float flipX, flipY;
    /// A local rectangle [x0,x1]x[y0,y1] with texture rectangle [u0,u1]x[v0,v1] (v0 at the top).
    void Rect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        // Local coordinates are measured from the pivot, so multiplying by -1 mirrors the sprite
        // about it. Corners run top-left, top-right, bottom-right, bottom-left, in step with uv
        // below.
        Vec2 p[4] = {view.ToPixels(frame(x0 * flipX, y1 * flipY)), view.ToPixels(frame(x1 * flipX, y1 * flipY)),
                     view.ToPixels(frame(x1 * flipX, y0 * flipY)), view.ToPixels(frame(x0 * flipX, y0 * flipY))};
        Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        batch.Quad(tex, p, uv, color);
    }
};
} // namespace

void SpriteRenderer::Bounds(Vec2& min, Vec2& max) const {
    Sprite* s = sprite_.Get();
    // Without a sprite, size_ and a centred pivot stand in, so the bounds are still defined.
    Vec2 size = (drawMode_ == DrawMode::Simple && s) ? s->Size() : size_;
    Vec2 pivot = s ? s->pivot : Vec2{0.5f, 0.5f};
    float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y, x1 = x0 + size.x, y1 = y0 + size.y;
    // Negating mirrors the interval and swapping puts its ends back in order: [-1, 3] becomes [-3,
    // 1].
    if (flipX_) std::swap(x0 *= -1, x1 *= -1);
    if (flipY_) std::swap(y0 *= -1, y1 *= -1);
    Frame2D f(transform());
    // All four corners are needed, since rotation can put an extreme at any of them.
    Vec2 c[4] = {f(x0, y0), f(x1, y0), f(x1, y1), f(x0, y1)};
    min = max = c[0];
    for (auto& p : c) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
}

void SpriteRenderer::Draw(DrawBatcher& batch, const CameraView& view) {
    Sprite* s = sprite_.Get();
    if (!s || !s->texture || color_.a <= 0) return;
    Vec2 bmin, bmax;
    Bounds(bmin, bmax);
    if (!view.Overlaps(bmin, bmax)) return;

    Texture* tex = s->texture;
    // At least 1, so a texture without size does not cause a division by zero.
    float tw = static_cast<float>(std::max(1, tex->Width())), th = static_cast<float>(std::max(1, tex->Height()));
    float u0 = s->x / tw, v0 = s->y / th, u1 = (s->x + s->w) / tw, v1 = (s->y + s->h) / th;
    Frame2D frame(transform());
    Emitter e{batch, view, frame, tex, color_, flipX_ ? -1.f : 1.f, flipY_ ? -1.f : 1.f};
    Vec2 native = s->Size();
    Vec2 size = drawMode_ == DrawMode::Simple ? native : size_;
    float x0 = -s->pivot.x * size.x, y0 = -s->pivot.y * size.y, x1 = x0 + size.x, y1 = y0 + size.y;

    if (drawMode_ == DrawMode::Simple) {
        Material* m = material_.Get();
        // An effect amount of zero falls through to the plain quad, which needs no grid.
        if (m && m->effect == "Displace" && m->GetFloat("_EffectAmount") != 0) {
            // No shaders here: the wobble is a warped grid of vertices.
            const int n = 8;
            float amount = m->GetFloat("_EffectAmount") * m->GetFloat("_Scale", 50);
            float freq = m->GetFloat("_Frequency", 1.5f), speed = m->GetFloat("_Speed", 6);
            std::vector<RenderVertex> verts;
            // 8 cells a side need 9 x 9 = 81 vertices, stored row by row from the top.
            verts.reserve((n + 1) * (n + 1));
            for (int r = 0; r <= n; ++r)
                for (int c = 0; c <= n; ++c) {
                    float fu = static_cast<float>(c) / n, fv = static_cast<float>(r) / n; // fv from the top
                    float lx = x0 + fu * size.x, ly = y1 - fv * size.y;
                    // Rows shift sideways by a sine of their height, and columns move up and down
                    // by a cosine of their x position. The constant is one full turn, so freq
                    // counts the waves across the sprite; the factor 1.3 keeps the two motions out
                    // of step.
                    lx += amount * size.x * std::sin(6.2831853f * freq * fv + view.time * speed);
                    ly += amount * size.y * std::cos(6.2831853f * freq * fu + view.time * speed * 1.3f);
                    verts.push_back(DrawBatcher::Vertex(view.ToPixels(frame(lx * e.flipX, ly * e.flipY)),
                                                        {u0 + (u1 - u0) * fu, v0 + (v1 - v0) * fv}, color_));
                }
            batch.Grid(tex, verts, n, n);
            return;
        }
        e.Rect(x0, y0, x1, y1, u0, v0, u1, v1);
        return;
    }

    if (drawMode_ == DrawMode::Sliced) {
        float ppu = s->pixelsPerUnit;
        // Borders are held in texture pixels and laid out in world units: 20 pixels at 100 per
        // unit take 0.2.
        float bl = s->borderLeft / ppu, br = s->borderRight / ppu, bb = s->borderBottom / ppu, bt = s->borderTop / ppu;
        // Borders shrink together when the size is smaller than both of them.
        float sx = (bl + br) > size.x && (bl + br) > 0 ? size.x / (bl + br) : 1.f;
        float sy = (bb + bt) > size.y && (bb + bt) > 0 ? size.y / (bb + bt) : 1.f;
        // Borders of 0.3 and 0.3 in a width of 0.3 give a factor of 0.5, so each becomes 0.15 and
        // no middle is left.
        bl *= sx, br *= sx, bb *= sy, bt *= sy;
        float xs[4] = {x0, x0 + bl, x1 - br, x1}, ys[4] = {y0, y0 + bb, y1 - bt, y1};
        // The texture is cut at the full borders even when the drawn ones shrank, so corners are
        // squeezed rather than cropped.
        float us[4] = {u0, (s->x + s->borderLeft) / tw, (s->x + s->w - s->borderRight) / tw, u1};
        float vs[4] = {v1, (s->y + s->h - s->borderBottom) / th, (s->y + s->borderTop) / th, v0}; // bottom to top
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // Cells without extent are skipped, such as those along a side that has no border.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                // vs runs from bottom to top while Rect takes the top first, hence j + 1 before j.
                e.Rect(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1], vs[j]);
            }
        return;
    }

    // Tiled: whole tiles from the bottom-left, the last row and column cut.
    if (native.x <= 0 || native.y <= 0) return;
    // The small subtraction stops a rounding error from adding a sliver of a tile: a ratio of
    // 3.00001 stays at 3 columns, while 2.5 gives 3 with the last one cut.
    int cols = Mathf::SaturateToInt(std::ceil(size.x / native.x - 1e-4f));
    int rows = Mathf::SaturateToInt(std::ceil(size.y / native.y - 1e-4f));
    // Caps the work for huge sizes and turns a negative count into no tiles.
    cols = std::clamp(cols, 0, 4096);
    rows = std::clamp(rows, 0, 4096);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            float tx0 = x0 + static_cast<float>(i) * native.x, ty0 = y0 + static_cast<float>(j) * native.y;
            float tx1 = std::min(tx0 + native.x, x1), ty1 = std::min(ty0 + native.y, y1);
            float fu = (tx1 - tx0) / native.x, fv = (ty1 - ty0) / native.y;
            // A cut tile shows the left and bottom part of the texture at its normal scale: with
            // fv = 0.5, v runs from the middle down to v1.
            e.Rect(tx0, ty0, tx1, ty1, u0, v1 - (v1 - v0) * fv, u0 + (u1 - u0) * fu, v1);
        }
}

} // namespace Engine

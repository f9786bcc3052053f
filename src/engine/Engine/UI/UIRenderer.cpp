/*
 * Draws the root screen-space canvases in sorting order, walking each hierarchy parent first so
 * that children cover their parents. Images, texts and the caret all end up in Quad, which turns
 * canvas units into screen pixels and adds to one shared batch, open only between Begin and Flush
 * in Draw. Texts are rasterised at their final pixel size and cached per Text until the version,
 * pixel size or wrap width changes.
 */
#include "Engine/UI/UIRenderer.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Render/DrawBatcher.h"
#include "Engine/Render/RenderBackend.h"
#include "Engine/Render/SdlRenderBackend.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/TextRasterizer.h"
#include "Engine/Render/Texture.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include <algorithm>
#include <map>
#include <memory>

namespace Engine {

namespace {
// A cached text texture with the inputs it was made from. The life pointer tells a new Text from a
// destroyed one that had the same address.
struct Raster {
    std::shared_ptr<ObjectLife> life;
    unsigned version = 0;
    int px = 0, wrap = 0;
    std::shared_ptr<Texture> texture;
};
std::map<const Text*, Raster> g_rasters;
DrawBatcher g_batch;

Texture* RasterOf(const Text& t, int px, int wrapPx) {
    Raster& r = g_rasters[&t];
    if (r.life != t.Life() || r.version != t.Version() || r.px != px || r.wrap != wrapPx) {
        r.life = t.Life();
        r.version = t.Version();
        r.px = px;
        r.wrap = wrapPx;
        TextStyle style;
        style.wrapWidth = t.Wrap() ? wrapPx : 0;
        // A null result is kept as well, so a failed text is not tried again until one of its
        // inputs changes.
        r.texture = TextRasterizer::Shared().Rasterize(t.GetFont(), px, t.GetText(), style);
    }
    return r.texture.get();
}

void Quad(Texture* tex, UIRect r, float scale, float screenH, Color c, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1}) {
    // Canvas y grows upward and screen y downward: with scale 2 and a screen height of 600, canvas
    // (10, 20) lands on pixel (20, 560).
    auto px = [&](Vec2 p) { return Vec2{p.x * scale, screenH - p.y * scale}; };
    // The corners run clockwise from the upper left, in step with the uv array, whose uv0 is the
    // upper left of the texture area.
    Vec2 p[4] = {px({r.min.x, r.max.y}), px(r.max), px({r.max.x, r.min.y}), px(r.min)};
    Vec2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    g_batch.Quad(tex, p, uv, c);
}

void DrawImage(const Image& img, UIRect r, float scale, float h) {
    Color c = img.DrawColor();
    if (c.a <= 0) return;
    Sprite* s = img.ShownSprite();
    if (!s || !s->texture) {
        Quad(Sprite::WhiteTexture(), r, scale, h, c);
        return;
    }
    float tw = static_cast<float>(s->texture->Width()), th = static_cast<float>(s->texture->Height());
    Vec2 uv0{s->x / tw, s->y / th}, uv1{(s->x + s->w) / tw, (s->y + s->h) / th};
    if (img.GetType() != Image::Type::Sliced || !s->HasBorder()) {
        Quad(s->texture, r, scale, h, c, uv0, uv1);
        return;
    }
    // Nine pieces: corners keep their size (in canvas units = sprite pixels), edges and centre stretch.
    float xs[4] = {r.min.x, r.min.x + s->borderLeft, r.max.x - s->borderRight, r.max.x};
    float ys[4] = {r.min.y, r.min.y + s->borderBottom, r.max.y - s->borderTop, r.max.y};
    float us[4] = {s->x, s->x + s->borderLeft, s->x + s->w - s->borderRight, s->x + s->w};
    // Runs from the sprite's bottom edge to its top, since ys runs upward while texture rows count
    // downward. A sprite at y 0 with height 32 and borders of 8 gives 32, 24, 8, 0, so vs[j + 1]
    // is the upper edge of piece j.
    float vs[4] = {s->y + s->h, s->y + s->h - s->borderBottom, s->y + s->borderTop, s->y};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            Quad(s->texture, {{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}}, scale, h, c, {us[i] / tw, vs[j + 1] / th},
                 {us[i + 1] / tw, vs[j] / th});
}

void DrawText(const Text& t, UIRect r, float scale, float h) {
    Color c = t.DrawColor();
    int px = std::max(1, Mathf::SaturateToInt(t.FontSize() * scale + 0.5f));
    Texture* tex = RasterOf(t, px, std::max(1, Mathf::SaturateToInt(r.Size().x * scale)));
    if (!tex || c.a <= 0) return;
    // Back to canvas units, because Quad applies the scale again: a raster 108 pixels wide at
    // scale 1.5 takes 72 units.
    Vec2 size{tex->Width() / scale, tex->Height() / scale};
    int a = static_cast<int>(t.GetAlignment());
    // Middle right is 5, for example: 5 % 3 gives column 2 (right) and 5 / 3 gives row 1 (middle).
    int col = a % 3, row = a / 3;
    float x = col == 0 ? r.min.x : col == 1 ? r.Center().x - size.x / 2 : r.max.x - size.x;
    float y = row == 0 ? r.max.y - size.y : row == 1 ? r.Center().y - size.y / 2 : r.min.y;
    Quad(tex, {{x, y}, {x + size.x, y + size.y}}, scale, h, c);
}

void DrawCaret(const InputField& f, float scale, float h) {
    Text* t = f.TextComponent();
    RectTransform* rt = t ? t->Rect() : nullptr;
    // Blinks in half-second steps: at 0.7 s the product 1.4 truncates to 1, which is odd, so the
    // caret is hidden.
    if (!rt || static_cast<int>(Time::UnscaledTime() * 2) % 2) return;
    // Caret after the shown letters: measure the text up to the caret.
    std::string shown = f.DisplayText();
    size_t bytes = 0;
    // Each step takes one lead byte and its UTF-8 continuation bytes (10xxxxxx), so the caret
    // position counts code points and never cuts one in half. For "é1", position 1 stands for 2
    // bytes.
    for (int n = 0; bytes < shown.size() && n < f.CaretPosition(); ++n) {
        ++bytes;
        while (bytes < shown.size() && (static_cast<unsigned char>(shown[bytes]) & 0xC0) == 0x80) ++bytes;
    }
    int px = std::max(1, Mathf::SaturateToInt(t->FontSize() * scale + 0.5f));
    int wBefore = 0, wAll = 0, hh = px;
    if (auto before = TextRasterizer::Shared().Measure(t->GetFont(), px, shown.substr(0, bytes))) {
        wBefore = before->width;
        hh = before->height;
    }
    if (auto all = TextRasterizer::Shared().Measure(t->GetFont(), px, shown)) {
        wAll = all->width;
        hh = all->height;
    }
    UIRect r = rt->CanvasRect();
    int col = static_cast<int>(t->GetAlignment()) % 3;
    // The left edge of the whole line, which needs the full width unless left aligned. Centred in
    // a rectangle from 0 to 200 at scale 1, a text 80 wide starts at 60, and 30 pixels before the
    // caret put it at 90.
    float start = col == 0 ? r.min.x : col == 1 ? r.Center().x - wAll / scale / 2 : r.max.x - wAll / scale;
    float x = start + wBefore / scale;
    float lineH = hh / scale;
    Quad(Sprite::WhiteTexture(), {{x, r.Center().y - lineH / 2}, {x + 3 / scale, r.Center().y + lineH / 2}}, scale, h,
         t->DrawColor());
}

void DrawTree(Transform& tr, float scale, float h) {
    GameObject& go = tr.gameObject();
    // An inactive object hides its whole subtree, whereas one without a RectTransform only draws
    // nothing itself and its children are still visited.
    if (!go.ActiveInHierarchy()) return;
    if (auto* rt = go.GetComponent<RectTransform>()) {
        UIRect r = rt->CanvasRect();
        for (auto& c : go.Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* img = dynamic_cast<Image*>(c.get()))
                DrawImage(*img, r, scale, h);
            else if (auto* txt = dynamic_cast<Text*>(c.get()))
                DrawText(*txt, r, scale, h);
        }
        if (auto* f = go.GetComponent<InputField>(); f && f->IsFocused()) DrawCaret(*f, scale, h);
    }
    for (auto* child : tr.Children()) DrawTree(*child, scale, h);
}
} // namespace

void UIRenderer::Draw(World& world, RenderBackend& backend) {
    // Entries of destroyed texts go first. Only the shared life record is read here, as the Text
    // pointer used as the key may already dangle.
    std::erase_if(g_rasters, [](auto& kv) { return !kv.second.life || !kv.second.life->alive; });
    std::vector<Canvas*> canvases;
    // A canvas with a parent is left out, since DrawTree reaches it through its root and would
    // otherwise draw it twice.
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (c->IsActiveAndEnabled() && c->Mode() == Canvas::RenderMode::ScreenSpace && !c->transform().Parent())
            canvases.push_back(c);
    // The stable sort keeps canvases of equal order in the sequence the search returned them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    g_batch.Begin(&backend);
    for (Canvas* c : canvases) DrawTree(c->transform(), c->ScaleFactor(), static_cast<float>(backend.Height()));
    g_batch.Flush();
}

} // namespace Engine

/*
 * Draws text as one textured quad whose image is made only when needed. Changes to the text, font
 * or pixel size set dirty_, and the next Draw has Raster rebuild the image and the line count.
 * Colour, alignment and character size are applied while drawing and need no new image.
 */
#include "Engine/Render/TextMesh.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Render/CameraView.h"
#include "Engine/Render/DrawBatcher.h"
#include "Engine/Render/TextRasterizer.h"
#include <algorithm>

namespace Engine {

KELO_REGISTER_TYPE(TextMesh).Op("SetText", &TextMesh::SetText);

void TextMesh::Reflect(Archive& ar) {
    ar("text", text_);
    ar("font", font_);
    ar("fontSize", fontSize_);
    ar("characterSize", characterSize_);
    ar("color", color_);
    ar("alignment", alignment_);
    ReflectRenderer(ar);
    if (ar.Reading()) dirty_ = true;
}

void TextMesh::SetText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    dirty_ = true;
}

void TextMesh::SetFont(Font* f) {
    font_.Set(f);
    dirty_ = true;
}

void TextMesh::SetFontSize(int px) {
    fontSize_ = std::max(1, px);
    dirty_ = true;
}

Texture* TextMesh::Raster() {
    if (!dirty_) return raster_.get();
    // Cleared before the work, so empty text or a failed raster is not tried again each frame
    // until something changes.
    dirty_ = false;
    raster_.reset();
    if (text_.empty()) return nullptr;
    Font* font = font_.Get() ? font_.Get() : Font::Default();
    raster_ = TextRasterizer::Shared().Rasterize(font, fontSize_, text_);
    if (!raster_) return nullptr;
    lines_ = 1 + static_cast<int>(std::count(text_.begin(), text_.end(), '\n'));
    return raster_.get();
}

void TextMesh::Draw(DrawBatcher& batch, const CameraView& view) {
    Texture* tex = Raster();
    if (!tex || tex->Height() <= 0 || color_.a <= 0) return;
    // Each line is characterSize_ high and the width follows the image: 2 lines of size 1 in a
    // 300x100 image give a height of 2 and a width of 6.
    float h = characterSize_ * static_cast<float>(lines_);
    float w = h * static_cast<float>(tex->Width()) / static_cast<float>(tex->Height());
    // Left-aligned text starts at the object's origin, right-aligned text ends there.
    float x0 = alignment_ == Alignment::Left ? 0.f : (alignment_ == Alignment::Center ? -w / 2 : -w);
    float y0 = -h / 2;
    const Transform& t = transform();
    auto world = [&](float x, float y) {
        Vec3 p = t.TransformPoint({x, y, 0});
        return view.ToPixels({p.x, p.y});
    };
    Vec2 p[4] = {world(x0, y0 + h), world(x0 + w, y0 + h), world(x0 + w, y0), world(x0, y0)};
    Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    batch.Quad(tex, p, uv, color_);
}

} // namespace Engine

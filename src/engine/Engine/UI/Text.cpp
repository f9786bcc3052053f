/*
 * Holds a label's text settings and bumps a version number when the text, font, size or wrapping
 * is set, so that a cached raster of it can be recognised as stale.
 */
#include "Engine/UI/Text.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace Engine {

KELO_REGISTER_TYPE(Text).Op("SetText", &Text::SetText);

Text::Text() { SetPointerTarget(false); }

void Text::Reflect(Archive& ar) {
    Graphic::Reflect(ar);
    ar("text", text_);
    ar("font", font_);
    ar("fontSize", fontSize_);
    int a = static_cast<int>(alignment_);
    ar("alignment", a);
    // An alignment outside 0 to 8 falls back to 4, middle centre.
    alignment_ = static_cast<Alignment>(a < 0 || a > 8 ? 4 : a);
    ar("wrap", wrap_);
    if (ar.Reading()) ++version_;
}

void Text::SetText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    ++version_;
}
void Text::SetFontSize(int px) {
    fontSize_ = px > 1 ? px : 1;
    ++version_;
}
void Text::SetWrap(bool w) {
    wrap_ = w;
    ++version_;
}
void Text::SetFont(Font* f) {
    font_.Set(f);
    ++version_;
}

} // namespace Engine

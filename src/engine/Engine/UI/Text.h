#pragma once
#include "Engine/Render/Font.h"
#include "Engine/UI/Graphic.h"
#include <string>

namespace Engine {

/// A UI text (UTF-8, Latin with diacritics) in its rectangle, with size, alignment and wrapping.
/// Text is not a pointer target unless asked, so labels do not take clicks from their buttons.
class Text : public Graphic {
public:
    /// Rows top to bottom, columns left to right: 0 upper left ... 4 middle centre ... 8 lower right.
    enum class Alignment {
        UpperLeft = 0,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    Text();
    void Reflect(Archive& ar) override;

    const std::string& GetText() const { return text_; }
    void SetText(const std::string& t);
    int FontSize() const { return fontSize_; }
    void SetFontSize(int px);
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment a) { alignment_ = a; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool w);
    Font* GetFont() const { return font_.Get() ? font_.Get() : Font::Default(); }
    void SetFont(Font* f);
    /// Bumped on every change that needs the glyphs drawn again.
    unsigned Version() const { return version_; }

private:
    std::string text_;
    AssetRef<Font> font_;
    int fontSize_ = 36;
    Alignment alignment_ = Alignment::MiddleCenter;
    bool wrap_ = true;
    unsigned version_ = 1;
};

} // namespace Engine

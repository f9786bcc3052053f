#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/Font.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Texture.h"
#include <memory>
#include <string>

namespace Engine {

/// Text placed in the world. It is rasterised (by the shared TextRasterizer) once per change of text,
/// font or size, then drawn as a tinted quad; characterSize is the height of one line in world units.
class TextMesh final : public Renderer {
public:
    enum class Alignment { Left = 0, Center = 1, Right = 2 };

    void Reflect(Archive& ar) override;
    void Draw(DrawBatcher& batch, const CameraView& view) override;

    const std::string& Text() const { return text_; }
    void SetText(const std::string& t);
    Engine::Color Color() const { return color_; }
    void SetColor(Engine::Color c) { color_ = c; }
    float CharacterSize() const { return characterSize_; }
    void SetCharacterSize(float s) { characterSize_ = s; }
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment a) { alignment_ = a; }
    Font* GetFont() const { return font_.Get(); }
    void SetFont(Font* f);
    /// Pixel size the glyphs are rasterised at.
    void SetFontSize(int px);
    /// The rasterised text (null until first drawn or when there is no text or font).
    Texture* Raster();

private:
    std::string text_;
    AssetRef<Font> font_;
    int fontSize_ = 64;
    float characterSize_ = 0.5f;
    Engine::Color color_ = Engine::Color::White();
    Alignment alignment_ = Alignment::Center;
    std::shared_ptr<Texture> raster_;
    int lines_ = 1;
    bool dirty_ = true;
};

} // namespace Engine

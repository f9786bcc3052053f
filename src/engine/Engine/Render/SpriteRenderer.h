#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Sprite.h"

namespace Engine {

/// Draws a sprite at its object's transform: flip, tint and alpha, and three draw modes.
class SpriteRenderer final : public Renderer {
public:
    /// Simple: the sprite at its own size. Sliced: borders kept, middle stretched to Size(). Tiled:
    /// the sprite repeated over Size().
    enum class DrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

    void Reflect(Archive& ar) override;
    void Draw(DrawBatcher& batch, const CameraView& view) override;

    Sprite* GetSprite() const { return sprite_.Get(); }
    void SetSprite(Sprite* s) { sprite_.Set(s); }
    Engine::Color Color() const { return color_; }
    void SetColor(Engine::Color c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool f) { flipY_ = f; }
    DrawMode GetDrawMode() const { return drawMode_; }
    void SetDrawMode(DrawMode m) { drawMode_ = m; }
    /// Size in world units for the sliced and tiled modes.
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 s) { size_ = s; }
    Material* GetMaterial() const { return material_.Get(); }
    void SetMaterial(Material* m) { material_.Set(m); }
    /// World-space corners of what is drawn (min, max), for culling and tests.
    void Bounds(Vec2& min, Vec2& max) const;

private:
    AssetRef<Sprite> sprite_;
    Engine::Color color_ = Engine::Color::White();
    bool flipX_ = false, flipY_ = false;
    DrawMode drawMode_ = DrawMode::Simple;
    Vec2 size_{1, 1};
    AssetRef<Material> material_;
};

} // namespace Engine

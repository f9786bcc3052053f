#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/Vec2.h"
#include <string>

namespace Engine {

class Texture;

/// A rectangle of a texture with its pixels per world unit, pivot and slice borders.
/// Loaded from "art/<group>/<name>" (PNG plus optional "@2x" PNG and ".sprite.json" metadata);
/// "art/<group>/<name>#<n>" is frame n of a sheet listed in the metadata.
class Sprite final : public Object {
public:
    Texture* texture = nullptr;
    /// Rectangle in texture pixels, origin top-left.
    float x = 0, y = 0, w = 0, h = 0;
    /// Texture pixels per world unit (200 for an @2x image authored at 100).
    float pixelsPerUnit = 100;
    /// Normalised pivot, origin bottom-left.
    Vec2 pivot{0.5f, 0.5f};
    /// Slice borders in texture pixels: left, bottom, right, top.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    bool placeholder = false;

    /// Size in world units.
    Vec2 Size() const { return {w / pixelsPerUnit, h / pixelsPerUnit}; }
    bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }

    /// A whole-texture sprite (tests and generated shapes).
    static Sprite* Create(const std::string& path, Texture* texture, float ppu = 100, Vec2 pivot = {0.5f, 0.5f});
    /// The shared magenta stand-in for missing art.
    static Texture* PlaceholderTexture();
    /// A soft white disc, used by particles that have no sprite.
    static Texture* DiscTexture();
    /// A 1x1 white texture.
    static Texture* WhiteTexture();
};

} // namespace Engine

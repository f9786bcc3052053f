#pragma once
#include <memory>
#include <string>

namespace Engine {

class Sprite;

/// Plain shapes drawn in code, white so renderers tint them: "builtin/<name>" with name one of
/// white (1 unit square), square, circle, ring, triangle, star, checker (a tile), panel (sliced, 16 px
/// borders), soft (a soft disc). Used for overlays, faders and demo scenes without art.
class BuiltinSprites {
public:
    /// Null when the name is not a built-in shape.
    static std::unique_ptr<Sprite> Make(const std::string& name);
};

} // namespace Engine

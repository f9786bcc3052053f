#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"

namespace Engine {

class RectTransform;

/// Something drawn in a UI rectangle. Graphics marked as pointer targets are what the pointer hits.
class Graphic : public Behaviour {
public:
    void Reflect(Archive& ar) override;
    Engine::Color Color() const { return color_; }
    void SetColor(Engine::Color c) { color_ = c; }
    bool PointerTarget() const { return pointerTarget_; }
    void SetPointerTarget(bool v) { pointerTarget_ = v; }
    RectTransform* Rect() const;
    /// A multiplier set by the selectable that owns this graphic (normal, pressed, disabled looks).
    Engine::Color Tint() const { return tint_; }
    void SetTint(Engine::Color c) { tint_ = c; }
    /// Colour with the look's tint and the canvas groups' alpha applied.
    Engine::Color DrawColor() const;

private:
    Engine::Color color_ = Engine::Color::White();
    Engine::Color tint_ = Engine::Color::White();
    bool pointerTarget_ = true;
};

} // namespace Engine

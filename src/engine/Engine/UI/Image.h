#pragma once
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Graphic.h"

namespace Engine {

/// A sprite (or a plain colour without one) filling its rectangle; sliced sprites keep their borders.
class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1 };
    void Reflect(Archive& ar) override;
    Sprite* GetSprite() const { return sprite_.Get(); }
    void SetSprite(Sprite* s) { sprite_.Set(s); }
    /// Shown instead of the sprite while set (a button's pressed or disabled look).
    Sprite* OverrideSprite() const { return override_; }
    void SetOverrideSprite(Sprite* s) { override_ = s; }
    Sprite* ShownSprite() const { return override_ ? override_ : sprite_.Get(); }
    Type GetType() const { return type_; }
    void SetType(Type t) { type_ = t; }
    bool PreserveAspect() const { return preserveAspect_; }

private:
    AssetRef<Sprite> sprite_;
    Sprite* override_ = nullptr;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
};

} // namespace Engine

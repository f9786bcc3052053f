#pragma once
#include "Engine/Assets/DataAsset.h"

namespace Engine {

/// Surface of a collider, shared by every collider that names it (assets/<path>.json,
/// {"type": "PhysicsMaterial2D", "friction": 0.4, "bounciness": 0}). Pairs mix friction as the
/// square root of the product and bounciness as the larger of the two.
class PhysicsMaterial2D : public DataAsset {
public:
    float friction = 0.4f;
    float bounciness = 0.f;

    void Reflect(Archive& ar) override {
        ar("friction", friction);
        ar("bounciness", bounciness);
    }
};

} // namespace Engine

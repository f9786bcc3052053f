#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"

/// A fire area that never goes out: every leaf that enters it burns.
class Wildfire : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override { ar("burnedLeafForceUp", burnedLeafForceUp); }
    void OnTriggerBegin(Engine::Collider2D& other) override;

    float burnedLeafForceUp = 5;
};

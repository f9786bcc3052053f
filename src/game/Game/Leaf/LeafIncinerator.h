#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Physics2D/LayerMask.h"
#include "Engine/Reflection/Archive.h"

/// Burns the leaves around its object's position: where a bomb bursts or an icicle shatters.
class LeafIncinerator : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    /// Every leaf whose collider overlaps the circle burns and respawns; returns how many.
    int BurnContent();

    float radius = 1.5f;
    Engine::LayerMask layerMask;
    float forceUpWhileBurning = 5;
};

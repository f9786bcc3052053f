#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Physics2D/LayerMask.h"
#include "Engine/Reflection/Archive.h"

/// Burns the leaves around the spot where a falling icicle shatters.
class IcicleBombIncinerator : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    /// Every leaf whose collider overlaps the circle burns and respawns; returns how many.
    int BurnContent();

    float radius = 1.5f;
    Engine::LayerMask layerMask;
    float forceUpWhileBurning = 5;
};

#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/LayerMask.h"
#include "Engine/Reflection/Archive.h"
#include <vector>

/// One outward kick to every leaf within a radius, when asked (the stomp, designer triggers).
class ShockWave : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;

    std::vector<Engine::Collider2D*> FindLeavesInRange() const;
    void PushLeaves(const std::vector<Engine::Collider2D*>& colliders);
    void Perform() { PushLeaves(FindLeavesInRange()); }

    Engine::LayerMask layerMask;
    Engine::Vec2 offset;
    float radius = 0;
    float force = 0;
    bool addTorque = false;
    float torque = 0;
};

#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Reflection/Archive.h"
#include "Game/Leaf/LeafContents.h"

/// A trigger zone that pushes every leaf inside it straight away from its origin (a vent).
class Airstream : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnPhysicsStep() override;
    void OnTriggerBegin(Engine::Collider2D& other) override { leaves.OnEnter(other); }
    void OnTriggerEnd(Engine::Collider2D& other) override { leaves.OnExit(other); }

    Engine::Vec2 force{5, 5};
    float torque = 0.1f;
    LeafContents leaves;
};

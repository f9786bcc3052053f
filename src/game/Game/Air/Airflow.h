#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Reflection/Archive.h"
#include "Game/Leaf/LeafContents.h"

/// A trigger zone that blows every leaf inside it in one fixed direction and keeps it spinning.
class Airflow : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnPhysicsStep() override;
    void OnTriggerBegin(Engine::Collider2D& other) override { leaves.OnEnter(other); }
    void OnTriggerEnd(Engine::Collider2D& other) override { leaves.OnExit(other); }
    Engine::Vec2 WorldForceVector() const;

    Engine::Vec2 localForceVector{5, 0};
    float torque = 0.1f;
    LeafContents leaves;
};

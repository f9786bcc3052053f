#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Physics2D/LayerMask.h"
#include "Engine/Reflection/Archive.h"
#include "Game/Leaf/LeafContents.h"

/// The blower's airstream trigger: pushes the leaves inside it, bending the push along an obstacle.
class PlayerBlowerAirstream : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnPhysicsStep() override;
    void OnTriggerBegin(Engine::Collider2D& other) override { leaves.OnEnter(other); }
    void OnTriggerEnd(Engine::Collider2D& other) override { leaves.OnExit(other); }

    /// The force one leaf at a body position gets this step (zero when it is behind an obstacle).
    Engine::Vec2 ForceFor(Engine::Vec2 origin, Engine::Vec2 leafPosition, bool hit, float hitDistance,
                          Engine::Vec2 hitNormal) const;
    Engine::Vec2 Origin() const;
    Engine::Vec2 BlowingAxis() const;

    Engine::LayerMask obstacleLayerMask;
    Engine::Vec2 force{5, 5};
    float maxDistance = 3;
    float reflectionDistance = 3;
    LeafContents leaves;
};

#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Reflection/Archive.h"

/// A prop that reacts to Kelo's airstream: active while the stream blows into its trigger, and it
/// remembers where the stream comes from. The sounding toys and the bubble blower build on it.
class PlayerBlowTrigger : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnPhysicsStep() override;
    void OnTriggerBegin(Engine::Collider2D& other) override;
    void OnTriggerStay(Engine::Collider2D& other) override;
    void OnTriggerEnd(Engine::Collider2D& other) override;

    virtual void Trigger();
    virtual void Release();

    bool IsActive() const { return isActive_; }
    void SetIsActive(bool active) { isActive_ = active; }
    /// Where the airstream that last touched the prop comes from (its object's world x, y).
    Engine::Vec2 AirstreamSourcePosition() const { return airstreamSourcePosition_; }

    /// The blower's airstream colliders lie on this layer (authored by name or number).
    int airstreamLayer = 0;

protected:
    /// A collider of the blower's airstream: tagged so and on the airstream layer.
    bool IsAirstream(const Engine::Collider2D& other) const;
    void RecordSource(const Engine::Collider2D& other);

private:
    bool isActive_ = false;
    Engine::Vec2 airstreamSourcePosition_;
};

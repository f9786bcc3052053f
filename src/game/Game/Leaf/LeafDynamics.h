/*
 * Declares the physics side of a leaf: its rigid body, its two layers and the forces that act on
 * it each step. The setters change stored state or the body type, and the step callback applies
 * the forces.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Sequences/Sequence.h"

/// The leaf's body: wind exclusion by layer, anchoring spring, constant force, freezing.
class LeafDynamics : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnPhysicsStep() override;

    void Initialize();
    void Freeze();
    // Makes the body dynamic again; the speed from before the freeze was cleared and does not come
    // back.
    void Defrost() { SetDynamic(); }
    void SetDynamic();
    void SetKinematic();
    void ExcludeFromWindSimulation();
    void ReturnIntoWindSimulation();
    void Anchor(Engine::Vec3 destination, float force);
    // Only the flag is cleared, so AnchoringDestination and AnchoringForce still return the last
    // values.
    void ResetAnchoring() { anchoring = false; }
    void ClearLinearVelocity();
    void ClearAgularVelocity();
    void MoveTo(Engine::Vec3 position);

    Engine::Rigidbody2D* Rigidbody() const { return rb.Get(); }
    Engine::Vec2 ConstantForce() const { return constantForce_; }
    // The force stays in effect on every physics step until it is set to zero.
    void SetConstantForce(Engine::Vec2 f) { constantForce_ = f; }
    bool Anchoring() const { return anchoring; }
    Engine::Vec3 AnchoringDestination() const { return anchoringDestination; }
    float AnchoringForce() const { return anchoringForce; }
    int InitialPhysicsLayer() const { return initialPhysicsLayer; }

    // Layer the leaf is moved to while wind must not affect it.
    int simulationExcludeLayer = 0;
    Engine::Handle<Engine::Rigidbody2D> rb;

private:
    Engine::Sequence FreezeSequence();

    // Layer taken from the game object in Initialize; 0 until then.
    int initialPhysicsLayer = 0;
    bool anchoring = false;
    Engine::Vec3 anchoringDestination;
    float anchoringForce = 0;
    Engine::Vec2 constantForce_;
};

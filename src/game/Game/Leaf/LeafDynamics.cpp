/*
 * Applies a leaf's steady forces and switches its body between moving, frozen and wind-free.
 * Anchor and the constant force just store values, which OnPhysicsStep turns into forces until
 * they are cleared. Wind exclusion is a change of the object's layer, and Initialize must have
 * recorded the normal layer before it is restored.
 */
#include "Game/Leaf/LeafDynamics.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics2D/LayerMask.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"

using namespace Engine;

void LeafDynamics::Reflect(Archive& ar) {
    // The layer is authored by name ("LeafNoWind") or number.
    if (ar.Reading() && ar.Node() && ar.Node()->contains("simulationExcludeLayer") &&
        (*ar.Node())["simulationExcludeLayer"].is_string()) {
        // A layer name is resolved to its number while reading; writing takes the other branch and
        // stores the number.
        simulationExcludeLayer = LayerMask::NameToLayer((*ar.Node())["simulationExcludeLayer"].get<std::string>());
    } else {
        ar("simulationExcludeLayer", simulationExcludeLayer);
    }
    ar("rb", rb);
}

void LeafDynamics::Initialize() { initialPhysicsLayer = gameObject().Layer(); }

void LeafDynamics::OnPhysicsStep() {
    Rigidbody2D* body = rb.Get();
    if (!body) return;
    if (anchoring) {
        Vec2 p = body->Position();
        // The pull grows with distance like a spring: 2 units to the right with a force of 5 gives
        // {10, 0}, and at the destination it is zero. The z of the destination plays no part.
        body->AddForce(Vec2{anchoringDestination.x - p.x, anchoringDestination.y - p.y} * anchoringForce);
    }
    if (constantForce_.x != 0 || constantForce_.y != 0) body->AddForce(constantForce_);
}

void LeafDynamics::Freeze() { StartSequence(FreezeSequence()); }

// Holds the leaf in place at once but lets a spin above 0.1 die down over several steps before
// zeroing it.
Sequence LeafDynamics::FreezeSequence() {
    SetKinematic();
    ClearLinearVelocity();
    while (rb && rb->AngularVelocity() > 0.1f) {
        // With a fixed step of 0.02 the factor is 0.04, so 100 falls to 96, then to 92.16.
        rb->SetAngularVelocity(Mathf::Lerp(rb->AngularVelocity(), 0.f, 2 * Time::FixedDeltaTime()));
        // The body may be destroyed during the wait, which is why the loop condition tests rb
        // again.
        co_await NextPhysicsStep{};
    }
    if (rb) rb->SetAngularVelocity(0);
}

void LeafDynamics::SetDynamic() {
    if (rb) rb->SetBodyType(RigidbodyType2D::Dynamic);
}
void LeafDynamics::SetKinematic() {
    if (rb) rb->SetBodyType(RigidbodyType2D::Kinematic);
}
void LeafDynamics::ExcludeFromWindSimulation() { gameObject().SetLayer(simulationExcludeLayer); }
void LeafDynamics::ReturnIntoWindSimulation() { gameObject().SetLayer(initialPhysicsLayer); }

// A later call replaces the destination and force of an earlier one; the pull lasts until
// ResetAnchoring.
void LeafDynamics::Anchor(Vec3 destination, float force) {
    anchoring = true;
    anchoringDestination = destination;
    anchoringForce = force;
}

void LeafDynamics::ClearLinearVelocity() {
    if (rb) rb->SetVelocity({0, 0});
}
void LeafDynamics::ClearAgularVelocity() {
    if (rb) rb->SetAngularVelocity(0);
}

void LeafDynamics::MoveTo(Vec3 position) {
    // Transform and body are set together so that they agree at once, without waiting for a
    // physics step. The 2D body has no z, so the transform alone carries it.
    transform().SetPosition(position);
    if (rb) rb->SetPosition({position.x, position.y});
}

KELO_REGISTER_TYPE(LeafDynamics)
    .Op("SetDynamic", &LeafDynamics::SetDynamic)
    .Op("SetKinematic", &LeafDynamics::SetKinematic)
    .Op("ExcludeFromWindSimulation", &LeafDynamics::ExcludeFromWindSimulation)
    .Op("ReturnIntoWindSimulation", &LeafDynamics::ReturnIntoWindSimulation)
    .Op("ResetAnchoring", &LeafDynamics::ResetAnchoring);

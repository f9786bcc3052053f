/*
 * Moves a bauble through three states held in two flags: hanging (neither set), falling (released)
 * and burst (both). A bump from the player or a hit by another falling ball leads to Release, the
 * first new trigger contact leads to Impact, and the parent bomb later calls Restore, which clears
 * both flags.
 */
#include "Game/DecoBomb/DecoBombBall.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/DecoBomb/DecoBomb.h"
#include "Game/DecoBomb/DecoBombVisual.h"
#include "Game/Hanging/PhysicsLayerField.h"

using namespace Engine;

void DecoBombBall::Reflect(Archive& ar) {
    ar("parentDecoBomb", parentDecoBomb);
    ar("visual", visual);
    ar("rb", rb);
    ar("col", col);
    ReflectPhysicsLayer(ar, "releasedPhysicsLayer", releasedPhysicsLayer);
}

void DecoBombBall::OnCreate() {
    // Local to the decoration it hangs from, so a regrown ball sits on its string however that swung.
    initialPosition = transform().LocalPosition();
    initialRotation = transform().LocalRotation();
    defaultPhysicsLayer = gameObject().Layer();
}

void DecoBombBall::OnContactBegin(const Collision2D& contact) {
    if (!released && contact.collider && contact.collider->CompareTag("Player")) Release();
}

void DecoBombBall::Release() {
    if (!parentDecoBomb || !parentDecoBomb->ReadyForRelease()) return;
    released = true;
    touchingAtRelease.clear();
    // Gathered before the collider becomes a trigger, so that OnTriggerBegin can tell these old
    // contacts from a landing.
    if (col)
        for (Collider2D* c : col->TouchingColliders()) touchingAtRelease.emplace_back(c);
    if (col) col->SetIsTrigger(true);
    // The default of -1 means no layer change: the ball falls on the layer it hung on.
    if (releasedPhysicsLayer >= 0) gameObject().SetLayer(releasedPhysicsLayer);
    parentDecoBomb->OnBallReleaseTriggered();
}

void DecoBombBall::OnTriggerBegin(Collider2D& other) {
    if (!released || impact) return;
    for (const auto& c : touchingAtRelease)
        if (c.Get() == &other) return;
    // This ball bursts first, then passes the hit on. The other one drops only if its own bomb is
    // ready, so a ball already falling or burst ignores it.
    Impact();
    if (other.CompareTag("DecoBombBall"))
        if (auto* hit = other.gameObject().GetComponent<DecoBombBall>()) hit->Release();
}

void DecoBombBall::Impact() {
    impact = true;
    if (rb) {
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
        // A kinematic body is not moved by gravity, so the burst ball stays put until Restore
        // makes it dynamic again.
        rb->SetBodyType(RigidbodyType2D::Kinematic);
    }
    if (visual) visual->Impact();
    if (parentDecoBomb) parentDecoBomb->OnBallImpact();
}

void DecoBombBall::Restore() {
    if (rb) {
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
        rb->SetBodyType(RigidbodyType2D::Dynamic);
    }
    released = false;
    impact = false;
    touchingAtRelease.clear();
    if (col) col->SetIsTrigger(false);
    gameObject().SetLayer(defaultPhysicsLayer);
    transform().SetLocalPosition(initialPosition);
    transform().SetLocalRotation(initialRotation);
    if (visual) visual->Restore();
}

KELO_REGISTER_TYPE(DecoBombBall);

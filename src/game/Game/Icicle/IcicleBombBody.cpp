/*
 * Switches the icicle between hanging and falling and detects its landing. Release makes the body
 * dynamic, the first solid trigger contact leads to Impact, and Restore puts it back for the next
 * drop.
 */
#include "Game/Icicle/IcicleBombBody.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Hanging/PhysicsLayerField.h"
#include "Game/Icicle/IcicleBomb.h"
#include "Game/Icicle/IcicleBombVisual.h"

using namespace Engine;

void IcicleBombBody::Reflect(Archive& ar) {
    ar("parentIcicleBomb", parentIcicleBomb);
    ar("visual", visual);
    ar("rb", rb);
    ReflectPhysicsLayer(ar, "solidObjectsLayer", solidObjectsLayer);
}

// The position is kept in local space, so a bomb whose parent has moved still regrows at the same
// place under it.
void IcicleBombBody::OnCreate() { initialPosition = transform().LocalPosition(); }

void IcicleBombBody::OnTriggerBegin(Collider2D& other) {
    if (!falling || other.gameObject().Layer() != solidObjectsLayer) return;
    Impact();
}

void IcicleBombBody::Release() {
    falling = true;
    if (rb) rb->SetBodyType(RigidbodyType2D::Dynamic);
    if (visual) visual->Release();
}

void IcicleBombBody::Impact() {
    falling = false;
    if (rb) {
        // Velocities are cleared because a kinematic body keeps moving at the velocity it has, and
        // the broken icicle would slide on.
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
        rb->SetBodyType(RigidbodyType2D::Kinematic);
    }
    if (parentIcicleBomb) parentIcicleBomb->OnBodyImpact();
    if (visual) visual->Impact();
}

void IcicleBombBody::Restore() { transform().SetLocalPosition(initialPosition); }

KELO_REGISTER_TYPE(IcicleBombBody);

/*
 * Finds the Rigidbody2D on its own object when none is assigned, then sets that body's centre of
 * mass.
 */
#include "Flow/CenterOfMass.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(CenterOfMass);

void CenterOfMass::OnCreate() {
    if (!rb) rb.Reset(gameObject().GetComponent<Engine::Rigidbody2D>());
    if (rb) rb->SetCenterOfMass(centerOfMass);
}

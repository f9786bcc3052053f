/*
 * Turns the plume each time the movement's control vector changes; OnCreate must find the movement
 * before OnEnable can subscribe to it.
 */
#include "Game/Player/PlayerBlowerParticles.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Player/PlayerMovement.h"

using namespace Engine;

void PlayerBlowerParticles::OnCreate() { playerMovement = gameObject().GetComponentInParent<PlayerMovement>(); }

void PlayerBlowerParticles::OnEnable() {
    if (playerMovement) playerMovement->ControlVectorChange.AddListener(this, "Plume", [this] { UpdateOrientation(); });
}

void PlayerBlowerParticles::OnDisable() {
    if (playerMovement) playerMovement->ControlVectorChange.RemoveListener(this, "Plume");
}

void PlayerBlowerParticles::UpdateOrientation() {
    PlayerMovement* m = playerMovement.Get();
    if (!m) return;
    float z;
    // Only straight up gives -90. Up and right has a nonzero x and so gives 0, like plain right.
    // With no input at all, Orientation().x still holds the last side.
    if (m->Orientation().y > 0 && m->ControlledMovement().x == 0)
        z = -90;
    else
        z = m->Orientation().x > 0 ? 0.f : 180.f;
    transform().SetLocalEulerAngles({0, 0, z});
}

KELO_REGISTER_TYPE(PlayerBlowerParticles).Op("UpdateOrientation", &PlayerBlowerParticles::UpdateOrientation);

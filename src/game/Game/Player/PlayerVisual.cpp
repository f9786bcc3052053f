/*
 * Keeps Kelo's sprite flip and animator parameters in step with the movement through callbacks
 * instead of polling. OnCreate looks up the movement in the hierarchy, enabling subscribes one
 * refresh to its four callback lists, and disabling removes it again. Each refresh reads the whole
 * current state, so it doesn't need to know which callback fired.
 */
#include "Game/Player/PlayerVisual.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Player/PlayerMovement.h"

using namespace Engine;

void PlayerVisual::Reflect(Archive& ar) {
    ar("spriteRenderer", spriteRenderer);
    ar("animator", animator);
    ar("groundedAnimParam", groundedAnimParam);
    ar("risingAnimParam", risingAnimParam);
    ar("fallingAnimParam", fallingAnimParam);
    ar("horizontalMovementAnimParam", horizontalMovementAnimParam);
}

void PlayerVisual::OnCreate() { playerMovement = gameObject().GetComponentInParent<PlayerMovement>(); }

void PlayerVisual::OnEnable() {
    if (!playerMovement) return;
    // The lambda holds a raw this, so OnDisable has to remove it, using the same owner and name.
    // Nothing is refreshed here: the old look stays until the first callback.
    auto fn = [this] { UpdateVisualState(); };
    playerMovement->ControlVectorChange.AddListener(this, "UpdateVisualState", fn);
    playerMovement->VelocityDirectionChange.AddListener(this, "UpdateVisualState", fn);
    playerMovement->GroundedNow.AddListener(this, "UpdateVisualState", fn);
    playerMovement->UngroundedNow.AddListener(this, "UpdateVisualState", fn);
}

void PlayerVisual::OnDisable() {
    if (!playerMovement) return;
    playerMovement->ControlVectorChange.RemoveListener(this, "UpdateVisualState");
    playerMovement->VelocityDirectionChange.RemoveListener(this, "UpdateVisualState");
    playerMovement->GroundedNow.RemoveListener(this, "UpdateVisualState");
    playerMovement->UngroundedNow.RemoveListener(this, "UpdateVisualState");
}

void PlayerVisual::UpdateVisualState() {
    PlayerMovement* m = playerMovement.Get();
    if (!m) return;
    // Only 1 shows the sprite unflipped; 0 flips it just as -1 does.
    if (spriteRenderer) spriteRenderer->SetFlipX(m->Orientation().x != 1);
    if (!animator) return;
    animator->SetBool(groundedAnimParam, m->Grounded());
    animator->SetInteger(horizontalMovementAnimParam, m->ControlledMovement().x);
    animator->SetBool(risingAnimParam, m->ControlledMovement().y > 0);
    // Upward control wins over a downward velocity: with velocity -1 and control 1, Rising is true
    // and Falling false, so the two are never set together.
    animator->SetBool(fallingAnimParam, m->VelocityDirection().y < 0 && m->ControlledMovement().y <= 0);
}

KELO_REGISTER_TYPE(PlayerVisual)
    .Op("UpdateVisualState", &PlayerVisual::UpdateVisualState)
    .Op("RendererFlippedX", &PlayerVisual::RendererFlippedX);

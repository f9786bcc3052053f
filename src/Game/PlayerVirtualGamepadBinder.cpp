/*
 * Feeds the virtual pad's control vector to the player's movement each frame. The movement flag
 * remembers that the pad was driving, so letting go sends one zero vector and later idle frames
 * send nothing.
 */
#include "Game/PlayerVirtualGamepadBinder.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/PlayerMovement.h"
#include "Input/VirtualGamepad.h"

using namespace Engine;

void PlayerVirtualGamepadBinder::OnCreate() {
    virtualGamepad = gameObject().world().FindObjectOfType<Input::VirtualGamepad>(true);
    playerMovement = gameObject().world().FindObjectOfType<PlayerMovement>(true);
}

void PlayerVirtualGamepadBinder::OnFrame() {
    // The pad may be created after Kelo in the scene file.
    if (!virtualGamepad) virtualGamepad = gameObject().world().FindObjectOfType<Input::VirtualGamepad>(true);
    // The movement component is looked up only in OnCreate; if it was not found then, no input is
    // forwarded.
    if (!virtualGamepad || !playerMovement) return;
    if (auto v = virtualGamepad->GetCurrentControlVector()) {
        playerMovement->ProcessMovementInput(*v);
        movement = true;
    } else if (movement) {
        playerMovement->ProcessMovementInput({0, 0});
        movement = false;
    }
}

KELO_REGISTER_TYPE(PlayerVirtualGamepadBinder);

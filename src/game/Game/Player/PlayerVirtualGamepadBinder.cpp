#include "Game/Player/PlayerVirtualGamepadBinder.h"
#include "Controls/VirtualGamepad.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Player/PlayerMovement.h"

using namespace Engine;

void PlayerVirtualGamepadBinder::OnCreate() {
    virtualGamepad = gameObject().world().FindObjectOfType<Input::VirtualGamepad>(true);
    playerMovement = gameObject().world().FindObjectOfType<PlayerMovement>(true);
}

void PlayerVirtualGamepadBinder::OnFirstFrame() {
    // A pad placed into the scene after Kelo was created is picked up once here, never per frame.
    if (!virtualGamepad) virtualGamepad = gameObject().world().FindObjectOfType<Input::VirtualGamepad>(true);
    if (!playerMovement) playerMovement = gameObject().world().FindObjectOfType<PlayerMovement>(true);
}

void PlayerVirtualGamepadBinder::OnFrame() {
    // A disabled movement takes no input (Kelo in the pit): a finger lifted then is not a release.
    if (!virtualGamepad || !playerMovement || !playerMovement->IsActiveAndEnabled()) return;
    if (auto v = virtualGamepad->GetCurrentControlVector()) {
        playerMovement->ProcessMovementInput(*v);
        movement = true;
    } else if (movement) {
        playerMovement->ProcessMovementInput({0, 0});
        movement = false;
    }
}

KELO_REGISTER_TYPE(PlayerVirtualGamepadBinder);

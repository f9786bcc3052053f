/*
 * Starts a dust cloud when the control vector changes while Kelo is grounded and steers sideways
 * without steering up. OnCreate takes the movement from player, which must be set by then, and
 * OnEnable subscribes to it. Each kind of cloud places and turns the same emitter before it plays.
 */
#include "Game/Player/PlayerDust.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Player/Player.h"
#include "Game/Player/PlayerMovement.h"

using namespace Engine;

void PlayerDust::Reflect(Archive& ar) {
    ar("player", player);
    ar("emitter", emitter);
    ar("emitterOffsetXRise", emitterOffsetXRise);
    ar("emitterRotationZRise", emitterRotationZRise);
    ar("emitterOffsetXLeft", emitterOffsetXLeft);
    ar("emitterRotationZLeft", emitterRotationZLeft);
    ar("emitterOffsetXRight", emitterOffsetXRight);
    ar("emitterRotationZRight", emitterRotationZRight);
}

void PlayerDust::OnCreate() {
    if (player) playerMovement = player->Movement();
}

void PlayerDust::OnEnable() {
    if (playerMovement)
        playerMovement->ControlVectorChange.AddListener(this, "Dust", [this] { OnControlVectorChange(); });
}

void PlayerDust::OnDisable() {
    if (playerMovement) playerMovement->ControlVectorChange.RemoveListener(this, "Dust");
}

void PlayerDust::OnControlVectorChange() {
    PlayerMovement* m = playerMovement.Get();
    // ControlledMovement() holds signs (-1, 0 or 1), the values TriggerHorizontalCloud expects.
    if (m && m->Grounded() && m->ControlledMovement().y <= 0 && m->ControlledMovement().x != 0)
        TriggerHorizontalCloud(m->ControlledMovement().x);
}

// A value other than -1 or 1 leaves the emitter where the last cloud put it.
void PlayerDust::TriggerHorizontalCloud(int orientation) {
    if (orientation == -1)
        Cloud(emitterOffsetXLeft, emitterRotationZLeft);
    else if (orientation == 1)
        Cloud(emitterOffsetXRight, emitterRotationZRight);
    else if (emitter && !emitter->IsPlaying())
        emitter->Play();
}

void PlayerDust::Cloud(float offsetX, float rotationZ) {
    if (!emitter) return;
    // The offset is negated: 0.5 places the emitter at x = -0.5.
    emitter->transform().SetLocalPosition({-offsetX, 0, 0});
    emitter->transform().SetLocalEulerAngles({0, 0, rotationZ});
    // A cloud still playing is moved and turned but not restarted.
    if (!emitter->IsPlaying()) emitter->Play();
}

KELO_REGISTER_TYPE(PlayerDust)
    .Op("TriggerHorizontalCloud", &PlayerDust::TriggerHorizontalCloud)
    .Op("TriggerRiseCloud", &PlayerDust::TriggerRiseCloud);

/*
 * Switches the blower on or off and turns it whenever PlayerMovement reports a changed control
 * vector. OnCreate has to find the movement first, since OnEnable subscribes to it. The blowing
 * flag is static, so PlayerBlowerAirstream can test it without a reference to this object.
 */
#include "Game/Player/PlayerBlower.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Player/PlayerBlowerAudio.h"
#include "Game/Player/PlayerMovement.h"

using namespace Engine;

void PlayerBlower::Reflect(Archive& ar) {
    ar("blowerAudio", blowerAudio);
    ar("blowerParticles", blowerParticles);
}

void PlayerBlower::OnCreate() { playerMovement = gameObject().GetComponentInParent<PlayerMovement>(); }

void PlayerBlower::OnEnable() {
    if (playerMovement)
        playerMovement->ControlVectorChange.AddListener(this, "Blower", [this] { OnControlVectorChange(); });
}

void PlayerBlower::OnDisable() {
    if (playerMovement) playerMovement->ControlVectorChange.RemoveListener(this, "Blower");
}

void PlayerBlower::OnControlVectorChange() {
    PlayerMovement* m = playerMovement.Get();
    if (!m) return;
    // Level or downward steering. Orientation().x keeps the last side when x is zero, so the
    // blower still faces that way as it stops.
    if (m->Orientation().y <= 0) {
        direction_ = {static_cast<float>(m->Orientation().x), 0};
        RotateAccordingToDirection(direction_);
        if (m->ControlVector().x == 0)
            Disable();
        else
            Enable();
    } else {
        // Upward steering, even diagonal, points the blower down.
        direction_ = {0, -1};
        RotateAccordingToDirection(direction_);
        Enable();
    }
}

void PlayerBlower::RotateAccordingToDirection(Vec2 d) {
    if (d.x == 0 && d.y == 0) return;
    // Angles count from the left: (-1, 0) gives 0, (1, 0) gives 180 and (0, -1) gives 90 degrees.
    transform().SetRotation(Quaternion::Euler(0, 0, Vec2::SignedAngle({-1, 0}, d)));
}

void PlayerBlower::Enable() {
    // Keeps further steering changes from restarting the sound and the particles.
    if (blowing_) return;
    blowing_ = true;
    if (blowerAudio) blowerAudio->Enable();
    if (blowerParticles) blowerParticles->Play();
}

void PlayerBlower::Disable() {
    if (!blowing_) return;
    blowing_ = false;
    if (blowerAudio) blowerAudio->Disable();
    if (blowerParticles) blowerParticles->StopEmitting();
}

KELO_REGISTER_TYPE(PlayerBlower).Op("Enable", &PlayerBlower::Enable).Op("Disable", &PlayerBlower::Disable);

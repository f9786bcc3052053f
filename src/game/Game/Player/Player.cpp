/*
 * Passes the references to Kelo's parts through the archive. PlayerDust and PlayerMovement reach
 * other parts through this object, so a reference left out here would not be loaded for them.
 */
#include "Game/Player/Player.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Air/ShockWave.h"
#include "Game/Player/PlayerDust.h"
#include "Game/Player/PlayerFall.h"
#include "Game/Player/PlayerMovement.h"
#include "Game/Player/PlayerVisual.h"

void Player::Reflect(Engine::Archive& ar) {
    ar("soundDatabase", soundDatabase);
    ar("flipVisual", flipVisual);
    ar("visual", visual);
    ar("movement", movement);
    ar("fall", fall);
    ar("dust", dust);
    ar("stompWave", stompWave);
    ar("stompParticles", stompParticles);
    ar("stompTrails", stompTrails);
}

KELO_REGISTER_TYPE(Player);

/*
 * Pairs the player's fields with string keys for the archive and registers the type; a changed key
 * would no longer match data stored under the old one.
 */
#include "Game/Player.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/PlayerDust.h"
#include "Game/PlayerFall.h"
#include "Game/PlayerMovement.h"
#include "Game/PlayerVisual.h"
#include "Game/ShockWave.h"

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

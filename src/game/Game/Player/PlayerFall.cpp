/*
 * Registers PlayerFall with the type registry; its behaviour is in the header.
 */
#include "Game/Player/PlayerFall.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(PlayerFall);

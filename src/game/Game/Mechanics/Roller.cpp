/*
 * Registers Roller with the type registry; its methods are inline in the header.
 */
#include "Game/Mechanics/Roller.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(Roller);

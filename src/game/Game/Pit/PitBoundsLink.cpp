/*
 * Registers PitBoundsLink with the type registry; the class is defined in its header.
 */
#include "Game/Pit/PitBoundsLink.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(PitBoundsLink);

/*
 * Registers Bounds with the type registry; its behaviour is all in the header.
 */
#include "Game/Scenery/Bounds.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(Bounds);

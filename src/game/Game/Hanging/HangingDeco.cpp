/*
 * Makes the plain swinging decoration known to the type registry; its behaviour is inherited
 * unchanged.
 */
#include "Game/Hanging/HangingDeco.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(HangingDeco);

/*
 * Registers the bell type, which takes its behaviour from HangingDecoBase.
 */
#include "Game/Hanging/HangingBell.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(HangingBell);

/*
 * Registers the bomb's incinerator, whose burning is all inherited.
 */
#include "Game/Icicle/IcicleBombIncinerator.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(IcicleBombIncinerator);

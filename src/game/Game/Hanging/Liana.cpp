/*
 * Registers the liana type, which swings entirely through its base class.
 */
#include "Game/Hanging/Liana.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(Liana);

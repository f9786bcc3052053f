/*
 * Registers BoxConfinerVisualizer with the type registry; the header holds the rest.
 */
#include "Game/Scenery/BoxConfinerVisualizer.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(BoxConfinerVisualizer);

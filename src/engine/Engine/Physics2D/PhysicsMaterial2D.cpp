/*
 * Registers the physics material with the engine's reflection type registry.
 */
#include "Engine/Physics2D/PhysicsMaterial2D.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace Engine {
KELO_REGISTER_TYPE(PhysicsMaterial2D);
} // namespace Engine

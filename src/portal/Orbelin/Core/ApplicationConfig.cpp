/*
 * Registers the configuration asset with the type registry under its unqualified name.
 */
#include "Orbelin/Core/ApplicationConfig.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Orbelin::Core::ApplicationConfig, "ApplicationConfig");

/*
 * Registers the application configuration event's hub under its unqualified name.
 */
#include "Orbelin/Network/Events/AppConfig_GetAppConfigEvent.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Events::AppConfig_GetAppConfigEvent, "AppConfig_GetAppConfigEvent");

/*
 * Registers this hub type under the name its HubName() returns.
 */
#include "Orbelin/Network/Events/AppState_GetAppStatesEvent.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Events::AppState_GetAppStatesEvent, "AppState_GetAppStatesEvent");

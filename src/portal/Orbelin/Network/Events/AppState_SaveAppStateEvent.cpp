/*
 * Registers the hub type under the string HubName() also gives.
 */
#include "Orbelin/Network/Events/AppState_SaveAppStateEvent.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Events::AppState_SaveAppStateEvent, "AppState_SaveAppStateEvent");

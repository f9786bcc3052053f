/*
 * Makes the hub type known to reflection under its HubName().
 */
#include "Orbelin/Network/Events/AppState_RemoveAppStateEvent.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Events::AppState_RemoveAppStateEvent, "AppState_RemoveAppStateEvent");

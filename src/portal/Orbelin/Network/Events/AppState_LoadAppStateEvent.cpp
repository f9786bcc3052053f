/*
 * Registers the hub type so reflection can find it by name.
 */
#include "Orbelin/Network/Events/AppState_LoadAppStateEvent.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Events::AppState_LoadAppStateEvent, "AppState_LoadAppStateEvent");

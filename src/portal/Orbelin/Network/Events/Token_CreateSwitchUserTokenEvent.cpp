/*
 * Registers the hub type with reflection under the text of HubName().
 */
#include "Orbelin/Network/Events/Token_CreateSwitchUserTokenEvent.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Events::Token_CreateSwitchUserTokenEvent, "Token_CreateSwitchUserTokenEvent");

/*
 * Registers the hub type by name, matching what its HubName() returns.
 */
#include "Orbelin/Network/Events/Token_UpdateSwitchUserTokensEvent.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Events::Token_UpdateSwitchUserTokensEvent, "Token_UpdateSwitchUserTokensEvent");

/*
 * Registers the hub type by the name HubName() returns.
 */
#include "Orbelin/Network/Events/Token_ApplySwitchUserTokenEvent.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Events::Token_ApplySwitchUserTokenEvent, "Token_ApplySwitchUserTokenEvent");

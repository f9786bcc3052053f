/*
 * Registers the hub type under the name given by HubName().
 */
#include "Orbelin/Network/Events/Token_KillTokenEvent.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Events::Token_KillTokenEvent, "Token_KillTokenEvent");

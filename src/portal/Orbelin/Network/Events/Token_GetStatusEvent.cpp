/*
 * Registers the hub type so that its name resolves through reflection.
 */
#include "Orbelin/Network/Events/Token_GetStatusEvent.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Events::Token_GetStatusEvent, "Token_GetStatusEvent");

/*
 * Registers the token-creating hub type with reflection by name.
 */
#include "Orbelin/Network/Events/Token_CreateTokenEvent.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Events::Token_CreateTokenEvent, "Token_CreateTokenEvent");

/*
 * Registers the login hub type with reflection under its HubName().
 */
#include "Orbelin/Network/Events/Token_LoginEvent.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Events::Token_LoginEvent, "Token_LoginEvent");

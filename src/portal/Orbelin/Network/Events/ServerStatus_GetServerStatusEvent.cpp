/*
 * Registers the server status hub type under its HubName() for reflection.
 */
#include "Orbelin/Network/Events/ServerStatus_GetServerStatusEvent.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Events::ServerStatus_GetServerStatusEvent, "ServerStatus_GetServerStatusEvent");

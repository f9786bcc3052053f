/*
 * Registers the hub type with reflection under its HubName().
 */
#include "Orbelin/Network/Events/Ranking_GetRankingEvent.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Events::Ranking_GetRankingEvent, "Ranking_GetRankingEvent");

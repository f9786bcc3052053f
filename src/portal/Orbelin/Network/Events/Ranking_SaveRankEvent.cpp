/*
 * Registers the rank-saving hub type with reflection by name.
 */
#include "Orbelin/Network/Events/Ranking_SaveRankEvent.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Events::Ranking_SaveRankEvent, "Ranking_SaveRankEvent");

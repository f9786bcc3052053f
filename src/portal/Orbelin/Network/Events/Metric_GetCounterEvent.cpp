/*
 * Registers the counter-reading hub type with reflection by name.
 */
#include "Orbelin/Network/Events/Metric_GetCounterEvent.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Events::Metric_GetCounterEvent, "Metric_GetCounterEvent");

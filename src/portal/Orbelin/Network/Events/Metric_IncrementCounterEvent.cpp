/*
 * Registers the hub type under the same text as HubName().
 */
#include "Orbelin/Network/Events/Metric_IncrementCounterEvent.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Orbelin::Network::Events::Metric_IncrementCounterEvent, "Metric_IncrementCounterEvent");

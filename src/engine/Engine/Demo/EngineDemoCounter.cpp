/*
 * Both registered operations end in Add, Count with an amount of 1, so they share one total,
 * logged after each change.
 */
#include "Engine/Demo/EngineDemoCounter.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace Engine {

KELO_REGISTER_TYPE(EngineDemoCounter).Op("Count", &EngineDemoCounter::Count).Op("Add", &EngineDemoCounter::Add);

void EngineDemoCounter::Count() { Add(1); }

void EngineDemoCounter::Add(int amount) {
    count += amount;
    Log::Info("EngineDemo: counter " + std::to_string(count));
}

} // namespace Engine

#pragma once
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Reflection/Archive.h"
#include "Flow/LevelSO.h"

/// One line of a level's weather list: the weather and the object holding its effect.
struct WeatherCondition {
    LevelSO::Weather weather = LevelSO::Weather::Fair;
    Engine::Handle<Engine::GameObject> system;

    void Reflect(Engine::Archive& ar) {
        ar("weather", weather);
        ar("system", system);
    }
};

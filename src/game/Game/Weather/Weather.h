#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Reflection/Archive.h"
#include "Game/Weather/WeatherCondition.h"
#include "ZelmLib/Core/EventSO.h"
#include <vector>

class Level;

/// Shows the effects (snow, rain, fog) that match the weather of the level being played.
class Weather : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLevelLoaded();

    /// The level whose definition is read; a weather placed from a template, which cannot name the
    /// scene's level controller, uses the scene's level.
    Level* ParentLevel() const;

    Engine::Handle<Level> parentLevel;
    Engine::AssetRef<ZelmLib::Core::EventSO> levelLoaded;
    std::vector<WeatherCondition> weatherConditions;
};

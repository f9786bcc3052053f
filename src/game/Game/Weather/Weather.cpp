/*
 * Shows the effects that match the level's weather and hides the others. All start hidden, and the
 * choice is made when the levelLoaded event arrives, which is heard only while this component is
 * enabled.
 */
#include "Game/Weather/Weather.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Level/Level.h"

using namespace Engine;

void Weather::Reflect(Archive& ar) {
    ar("parentLevel", parentLevel);
    ar("levelLoaded", levelLoaded);
    ar("weatherConditions", weatherConditions);
}

void Weather::OnCreate() {
    // Nothing shows until the level says which weather it has.
    for (auto& c : weatherConditions)
        if (c.system) c.system->SetActive(false);
}

void Weather::OnEnable() {
    if (levelLoaded) levelLoaded->RegisterAction(this, "Weather.OnLevelLoaded", [this] { OnLevelLoaded(); });
}

void Weather::OnDisable() {
    if (levelLoaded) levelLoaded->UnregisterAction(this, "Weather.OnLevelLoaded");
}

// An assigned level wins; otherwise the world is searched on each call, and the result may be
// null.
Level* Weather::ParentLevel() const {
    if (parentLevel) return parentLevel.Get();
    return gameObject().world().FindObjectOfType<Level>();
}

void Weather::OnLevelLoaded() {
    Level* level = ParentLevel();
    LevelSO* def = level ? level->LevelDef() : nullptr;
    // Without a definition the level counts as fair: no effect.
    LevelSO::Weather current = def ? def->weather : LevelSO::Weather::Fair;
    // Each entry is switched on or off, so a repeated call also hides the previous weather.
    // Several entries with the same weather show together.
    for (auto& c : weatherConditions)
        if (c.system) c.system->SetActive(c.weather == current);
}

KELO_REGISTER_TYPE(Weather).Op("OnLevelLoaded", &Weather::OnLevelLoaded);

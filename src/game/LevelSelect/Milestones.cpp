/*
 * Creates the milestone objects along the row of entries. OnCreate takes the config from
 * LevelSelect, and OnFirstFrame asks the row for its spacing and spawns one object for each
 * walkthrough item that names a template. Without a config or a row nothing is spawned.
 */
#include "LevelSelect/Milestones.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Scenes/SceneLoader.h"
#include "LevelSelect/LevelSelect.h"
#include "LevelSelect/Stations.h"

KELO_REGISTER_TYPE(Milestones);

void Milestones::Reflect(Engine::Archive& ar) {
    ar("levelSelect", levelSelect);
    ar("wrapper", wrapper);
}

void Milestones::OnCreate() {
    if (levelSelect) gameConfig.Set(levelSelect->GetGameConfig());
}

void Milestones::OnFirstFrame() {
    Stations* row = levelSelect ? levelSelect->GetStations() : nullptr;
    if (row) SpawnMilestones(row->LevelEntrySpacing());
}

void Milestones::SpawnMilestones(float levelEntrySpacing) {
    if (!gameConfig) return;
    Engine::Transform* parent = wrapper ? wrapper.Get() : &transform();
    // All milestones share the parent's height; only x differs between them.
    const float y = parent->Position().y;
    // The index counts items without a milestone too, so positions stay in step with the entries.
    // With a spacing of 4, item 2 lands at x = 10, between 8 and 12.
    for (size_t i = 0; i < gameConfig->walkthrough.size(); ++i) {
        const std::string& prefab = gameConfig->walkthrough[i].milestonePrefab;
        if (prefab.empty()) continue;
        Engine::GameObject* go = Engine::SceneLoader::Instantiate(prefab, parent);
        if (!go) {
            Engine::Log::Warning("Milestones: no milestone template " + prefab);
            continue;
        }
        // The x is absolute: with the first entry at x 0 the milestone stands halfway to the next.
        go->transform().SetPosition({levelEntrySpacing * (static_cast<float>(i) + 0.5f), y, 0});
        go->transform().SetRotation(Engine::Quaternion{});
    }
}

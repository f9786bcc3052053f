/*
 * Answers questions about level order by searching the walkthrough list by asset pointer. An empty
 * list is logged when the configuration loads, but loading goes on, so the lookups handle that
 * case themselves.
 */
#include "Flow/GameConfigSO.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(GameConfigSO);

void GameConfigSO::OnLoaded() {
    if (walkthrough.empty())
        Engine::Log::Error(AssetPath() + ": GameConfig has an empty walkthrough; it needs at least one level.");
}

LevelSO* GameConfigSO::FirstLevel() const { return walkthrough.empty() ? nullptr : walkthrough.front().levelDef.Get(); }
LevelSO* GameConfigSO::LastLevel() const { return walkthrough.empty() ? nullptr : walkthrough.back().levelDef.Get(); }

// Null means either that the level has no intermezzo after it or that it is not in the
// walkthrough; neither is logged.
IntermezzoSO* GameConfigSO::GetFollowingIntermezzo(const LevelSO* levelDef) const {
    for (auto& item : walkthrough)
        if (item.levelDef.Get() == levelDef) return item.followingIntermezzo.Get();
    return nullptr;
}

LevelSO* GameConfigSO::GetNextLevel(const LevelSO* levelDef) const {
    for (size_t i = 0; i < walkthrough.size(); ++i) {
        if (walkthrough[i].levelDef.Get() != levelDef) continue;
        // With three items, the level at index 2 gives 2 + 1 == 3 and leads to the bonus level.
        if (i + 1 == walkthrough.size()) return bonusLevel.Get();
        return walkthrough[i + 1].levelDef.Get();
    }
    Engine::Log::Warning("GameConfig.GetNextLevel called for '" + std::string(levelDef ? levelDef->levelId : "") +
                         "', but such has not been found in 'walkthrough'.");
    return nullptr;
}

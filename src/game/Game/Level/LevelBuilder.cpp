/*
 * Ties a scene to its level definition and checks at load that the two belong together. OnCreate
 * asks AuthoringProblem for a message and logs it as a warning, so a mismatch does not stop the
 * scene from running.
 */
#include "Game/Level/LevelBuilder.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Scenes/SceneManager.h"

KELO_REGISTER_TYPE(LevelBuilder);

void LevelBuilder::Reflect(Engine::Archive& ar) {
    ar("backgroundRenderer", backgroundRenderer);
    ar("groundRenderer", groundRenderer);
    ar("topBoundary", topBoundary);
    ar("confinerController", confinerController);
    ar("pit", pit);
    ar("levelDef", levelDef);
}

void LevelBuilder::OnCreate() {
    const std::string& scene = Engine::SceneManager::ActiveSceneName();
    // Objects built outside a scene load (tests, tools) have no scene name to compare with.
    if (scene.empty() && levelDef) return;
    // Also reached with an empty scene name when no definition is linked, so that the missing link
    // is still reported.
    std::string problem = AuthoringProblem(scene);
    if (!problem.empty()) Engine::Log::Warning(problem);
}

std::string LevelBuilder::AuthoringProblem(const std::string& sceneName) const {
    if (!levelDef) return "Link a Level Definition or create a new one (Assets/Core/Data/Levels?)";
    // An exact comparison: 'Level1' and 'level1' count as different names.
    if (levelDef->levelId != sceneName)
        return Engine::Format("Level Definition levelId '{0}' does not match current Level Scene name '{1}'",
                              levelDef->levelId, sceneName);
    return "";
}

/*
 * Registers two scene loads as operations, so that data-driven callers can find them by name: one
 * reloads the active scene by index, the other takes a name.
 */
#include "ZelmLib/Utils/GameDebug.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Scenes/SceneManager.h"

KELO_REGISTER_TYPE_AS(ZelmLib::GameDebug, "GameDebug")
    .Op("RestartCurrentScene", &ZelmLib::GameDebug::RestartCurrentScene)
    .Op("LoadScene", &ZelmLib::GameDebug::LoadScene);

namespace ZelmLib {

void GameDebug::RestartCurrentScene() { Engine::SceneManager::LoadScene(Engine::SceneManager::ActiveSceneIndex()); }

void GameDebug::LoadScene(const std::string& name) { Engine::SceneManager::LoadScene(name); }

} // namespace ZelmLib

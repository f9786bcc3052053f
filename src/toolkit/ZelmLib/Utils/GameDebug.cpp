#include "ZelmLib/Utils/GameDebug.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Scenes/SceneManager.h"

KELO_REGISTER_TYPE_AS(ZelmLib::GameDebug, "GameDebug")
    .Op("RestartCurrentScene", &ZelmLib::GameDebug::RestartCurrentScene);

namespace ZelmLib {

void GameDebug::RestartCurrentScene() { Engine::SceneManager::LoadScene(Engine::SceneManager::ActiveSceneIndex()); }

} // namespace ZelmLib

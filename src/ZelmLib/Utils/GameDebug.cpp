/*
 * Registers a debug type whose one operation passes straight on to PlayerApp's restart of the
 * current scene.
 */
#include "ZelmLib/Utils/GameDebug.h"
#include "Core/PlayerApp.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(ZelmLib::GameDebug, "GameDebug").Op("RestartCurrentScene", &ZelmLib::GameDebug::RestartCurrentScene);

namespace ZelmLib {

void GameDebug::RestartCurrentScene() { PlayerApp::Scenes::RestartCurrentScene(); }

} // namespace ZelmLib

#include "Intermezzos/Intro.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Flow/PlayerApp.h"

KELO_REGISTER_TYPE_AS(Intermezzos::Intro, "Intro");

namespace Intermezzos {

void Intro::Leave() {
    LevelSO* first = GameConfig() ? GameConfig()->FirstLevel() : nullptr;
    if (!first) {
        // Without a walkthrough the map is the only place to go.
        Engine::Log::Warning("Intro: the walkthrough has no first level; opening LevelSelect");
        PlayerApp::Scenes::LevelSelect().Load();
        return;
    }
    PlayerApp::Scenes::LoadLevelScene(first);
}

} // namespace Intermezzos

/*
 * Raises the static contest-form flag before asking for the map, so it is already set when the map
 * loads.
 */
#include "Intermezzos/Outro.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Flow/GameController.h"
#include "Flow/PlayerApp.h"

KELO_REGISTER_TYPE_AS(Intermezzos::Outro, "Outro");

namespace Intermezzos {

void Outro::Leave() {
    GameController::ShowContestForm = true;
    PlayerApp::Scenes::LevelSelect().Load();
}

} // namespace Intermezzos

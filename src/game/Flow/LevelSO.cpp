/*
 * Lists a level's asset fields for the archive, forwards its progress state to GameState and names
 * states as text. The state is left out of Reflect because it belongs to the player's save, not to
 * the level asset.
 */
#include "Flow/LevelSO.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Flow/GameState.h"

KELO_REGISTER_TYPE(LevelSO);

void LevelSO::Reflect(Engine::Archive& ar) {
    ar("levelId", levelId);
    ar("story", story);
    ar("accessibleInitialGameState", accessibleInitialGameState);
    ar("disableCameraFraming", disableCameraFraming);
    ar("backgroundVisual", backgroundVisual);
    ar("groundVisual", groundVisual);
    ar("weather", weather);
    ar("verticalSize", verticalSize);
    ar("pitHorizontalOffset", pitHorizontalOffset);
    ar("ambience", ambience);
    ar("musicTrack", musicTrack);
    ar("welcomingVOSet", welcomingVOSet);
    ar("welcomingVODelay", welcomingVODelay);
}

LevelSO::State LevelSO::GetState() const { return GameState::GetLevelState(this); }
void LevelSO::SetState(State state) { GameState::SetLevelState(this, state); }

const char* ToString(LevelSO::State state) {
    switch (state) {
    case LevelSO::State::Pending: return "Pending";
    case LevelSO::State::Accessible: return "Accessible";
    case LevelSO::State::Finished: return "Finished";
    case LevelSO::State::Completed: return "Completed";
    }
    // Reached only by a number outside the enum, such as one cast from an int.
    return "?";
}

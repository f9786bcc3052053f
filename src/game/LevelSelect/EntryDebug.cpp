/*
 * Forces a level's outcome from the map without playing it, then restarts the scene so that the
 * map is built again from the result. Finishing and completing go through
 * GameController::LevelFinished, while opening a level sets its state directly. Both routes leave
 * the level in GameController::LastLoadedLevel, which LevelSelect reads when it is created again.
 */
#include "LevelSelect/EntryDebug.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Flow/GameConfigSO.h"
#include "Flow/GameController.h"
#include "Flow/PlayerApp.h"
#include "LevelSelect/Entry.h"
#include "LevelSelect/LevelSelect.h"

KELO_REGISTER_TYPE(EntryDebug)
    .Op("ShowDebugCanvas", &EntryDebug::ShowDebugCanvas)
    .Op("SetFinished", &EntryDebug::SetFinished)
    .Op("SetCompleted", &EntryDebug::SetCompleted)
    .Op("SetAccessible", &EntryDebug::SetAccessible);

void EntryDebug::Reflect(Engine::Archive& ar) {
    ar("parentEntry", parentEntry);
    ar("canvas", canvas);
    ar("levelIdLabel", levelIdLabel);
}

void EntryDebug::OnCreate() {
    if (canvas) canvas->SetActive(false);
}

void EntryDebug::OnFirstFrame() {
    if (levelIdLabel && LevelDef()) levelIdLabel->SetText(LevelDef()->levelId);
}

LevelSO* EntryDebug::LevelDef() const { return parentEntry ? parentEntry->LevelDef() : nullptr; }

LevelSO* EntryDebug::NextLevel() const {
    LevelSelect* ls = parentEntry ? parentEntry->GetLevelSelect() : nullptr;
    GameConfigSO* config = ls ? ls->GetGameConfig() : nullptr;
    // The conditional covers the whole test: without a config or a level the answer is null, which
    // Finish passes on as "no next level".
    return config && LevelDef() ? config->GetNextLevel(LevelDef()) : nullptr;
}

void EntryDebug::ShowDebugCanvas() {
    if (canvas) canvas->SetActive(true);
}

void EntryDebug::Finish(bool completed) {
    LevelSO* level = LevelDef();
    if (!level) return;
    GameController::LevelFinished(level, completed, NextLevel());
    // Must be set before the restart, since the new LevelSelect copies it in OnCreate and starts
    // the selector on that level's entry.
    GameController::LastLoadedLevel = level;
    PlayerApp::Scenes::RestartCurrentScene();
}

void EntryDebug::SetFinished() { Finish(false); }
void EntryDebug::SetCompleted() { Finish(true); }

void EntryDebug::SetAccessible() {
    LevelSO* level = LevelDef();
    if (!level) return;
    // A tester's shortcut, not a result of play: nothing is saved and the restarted map replays
    // nothing, it only starts on this entry.
    level->SetState(LevelSO::State::Accessible);
    GameController::LastLoadedLevel = level;
    GameController::LastLoadedLevelStateChanged = false;
    // LevelSelect::OpeningNewLevel() is true for a non-null value here, which would make the
    // selector use its input delay for opening a level.
    GameController::LevelMadeAccessible = nullptr;
    PlayerApp::Scenes::RestartCurrentScene();
}

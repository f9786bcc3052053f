#pragma once
#include "Flow/LevelSO.h"
#include <functional>
#include <string>

/// What the running game knows about level progress between scenes; turns the end of a level into
/// state changes and saves, loads and deletes progress. Nothing here is written to storage itself.
class GameController {
public:
    static inline bool ShowContestForm = false;
    static inline bool ContestFormShown = false;
    static inline LevelSO* LastLoadedLevel = nullptr;
    static inline LevelSO* LastFinishedLevel = nullptr;
    static inline bool LastLoadedLevelStateChanged = false;
    static inline LevelSO::State LastLoadedLevelOriginalState = LevelSO::State::Pending;
    static inline LevelSO* LevelMadeAccessible = nullptr;

    /// Applies the level-state rules and saves; false (nothing saved) when the level was already Completed.
    static bool LevelFinished(LevelSO* finishedLevelDef, bool completed, LevelSO* nextLevel);
    static void LevelStateChangeAcknowledged();
    static void SaveGameState();
    /// onStateLoaded(true) when a readable record was stored and loaded, false otherwise.
    static void LoadGameState(std::function<void(bool)> onStateLoaded);
    static void DeleteSavedState();
    /// Once: when the run's first scene is about to load and is neither "Startup" nor "Home" (which
    /// reads progress itself), loads the stored progress first, so a run started on a level by the
    /// command line never saves over progress it has not read.
    static void LoadProgressBeforeFirstScene();
    static void ResetSessionProgress();
    static bool AttemptToShowPimloContestForm();

    /// Development builds write indented progress JSON.
    static bool PrettyPrintProgress();
    /// Every field back to its start value (tests; the game never needs it).
    static void ResetForTests();

private:
    static inline std::function<void(bool)> asyncLoadCallback;
};

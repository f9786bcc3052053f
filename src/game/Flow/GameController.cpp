/*
 * Turns the end of a level into state changes, and moves progress between GameState and the
 * strategy from GameDataSync. LevelFinished updates the level states, notes what changed in the
 * static fields and saves; LevelStateChangeAcknowledged clears those notes once they have been
 * used. Loading replaces the states in memory only when the stored text can be read. The static
 * fields last for the run and are not part of the saved JSON.
 */
#include "Flow/GameController.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Scenes/Resources.h"
#include "Engine/Scenes/SceneManager.h"
#include "Flow/GameDataSync.h"
#include "Flow/GameState.h"
#include "Orbelin/Core/Pimlo.h"

bool GameController::PrettyPrintProgress() {
#ifdef KELO_DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

// Example: leaving an Accessible level uncompleted makes it Finished and opens a Pending next
// level. Completing it on a later visit makes it Completed and leaves the next level alone, since
// that was handled the first time.
bool GameController::LevelFinished(LevelSO* finishedLevelDef, bool completed, LevelSO* nextLevel) {
    Engine::Log::Info(Engine::Format("GameController.LevelFinished({0}, nextLevel:{1}, completed:{2} ..",
                                     Engine::TextFormOf(finishedLevelDef), Engine::TextFormOf(nextLevel), completed));
    // Recorded before the early returns, so it also changes for a null or an already Completed
    // level.
    LastFinishedLevel = finishedLevelDef;
    if (!finishedLevelDef) return false;

    using State = LevelSO::State;
    State state = finishedLevelDef->GetState();
    if (state == State::Completed) return false;

    // The next level opens only from Pending: an exit from a level never takes a later one back.
    auto openNext = [nextLevel] {
        if (nextLevel && nextLevel->GetState() == State::Pending) {
            nextLevel->SetState(State::Accessible);
            LevelMadeAccessible = nextLevel;
        }
    };
    // A Finished level left uncompleted again changes no state and sets no change flag, yet
    // progress is still saved and the result is true.
    if (state == State::Finished) {
        if (completed) {
            LastLoadedLevelOriginalState = state;
            finishedLevelDef->SetState(State::Completed);
            LastLoadedLevelStateChanged = true;
        }
    } else {
        LastLoadedLevelOriginalState = state;
        finishedLevelDef->SetState(completed ? State::Completed : State::Finished);
        LastLoadedLevelStateChanged = true;
        openNext();
    }
    SaveGameState();
    return true;
}

// Clears the change flag and the opened level, but keeps LastLoadedLevelOriginalState. Without
// this call, a later visit that changes nothing would still look like a change.
void GameController::LevelStateChangeAcknowledged() {
    LastLoadedLevelStateChanged = false;
    LevelMadeAccessible = nullptr;
}

void GameController::SaveGameState() {
    std::string json = GameState::ToJson(PrettyPrintProgress());
    Engine::Log::Info(json);
    auto sync = GameDataSync::GetImplementation();
    if (sync->SaveSerializedProgress(json)) {
        if (!Engine::Resources::Instantiate("SaveIndicator"))
            Engine::Log::Warning("GameController: the save badge could not be shown.");
    }
}

void GameController::LoadGameState(std::function<void(bool)> onStateLoaded) {
    // There is a single slot for the callback, so a second load started before the first has
    // answered replaces it.
    asyncLoadCallback = std::move(onStateLoaded);
    auto sync = GameDataSync::GetImplementation();
    // The preference store answers at once; the strategy object lives until this returns.
    std::shared_ptr<GameDataSync> keep(std::move(sync));
    // Capturing the strategy keeps it alive as long as the callback exists, which matters for one
    // that answers after this function has returned.
    keep->LoadSerializedProgress([keep](const std::string& text) {
        bool loaded = false;
        // Empty text means nothing was stored, so there is nothing to keep aside; the caller gets
        // false, as for an unreadable record.
        if (!text.empty()) {
            loaded = GameState::OverwriteWithJsonData(text);
            if (!loaded) keep->KeepUnreadableProgress(text);
        }
        // A record the game wrote is short; an unreadable one can be any size and is kept aside whole anyway.
        constexpr size_t kMaxLogged = 300;
        if (text.size() <= kMaxLogged)
            Engine::Log::Info("Progress loaded:\n" + text);
        else
            Engine::Log::Info("Progress loaded: " + std::to_string(text.size()) + " bytes, starting " +
                              text.substr(0, kMaxLogged));
        if (asyncLoadCallback) asyncLoadCallback(loaded);
    });
}

// Clears the store only. The states in memory stay, and the next save would write them back.
void GameController::DeleteSavedState() {
    Engine::Log::Info("GameController.DeleteSavedState()");
    GameDataSync::GetImplementation()->ClearSavedProgress();
}

void GameController::LoadProgressBeforeFirstScene() {
    // Its address identifies the listener. Being static, it can be used in the lambda without a
    // capture and is the same on each call, so calling this twice does not register two listeners.
    static int key;
    Engine::SceneManager::SceneLoading().RemoveListener(&key, "GameController.LoadProgressBeforeFirstScene");
    Engine::SceneManager::SceneLoading().AddListener(
        &key, "GameController.LoadProgressBeforeFirstScene", [](const std::string& scene) {
            // Removed before the scene is checked, so a run that begins on Startup or Home does
            // not reload progress when it later enters a level.
            Engine::SceneManager::SceneLoading().RemoveListener(&key, "GameController.LoadProgressBeforeFirstScene");
            // Startup and Home are the build's first two scenes; the catalogue is left alone here,
            // so a run on one scene does not check every fixed scene name at its start.
            const auto& build = Engine::SceneManager::BuildList();
            for (size_t i = 0; i < build.size() && i < 2; ++i)
                if (scene == build[i]) return;
            Engine::Log::Info("Started on '" + scene + "': loading the stored progress first");
            LoadGameState(nullptr);
        });
}

// Forgets the notes about recent levels but not the level states in GameState, nor whether the
// contest form was shown.
void GameController::ResetSessionProgress() {
    LastLoadedLevel = nullptr;
    LastFinishedLevel = nullptr;
    LastLoadedLevelStateChanged = false;
    LevelMadeAccessible = nullptr;
}

bool GameController::AttemptToShowPimloContestForm() {
    if (ContestFormShown) {
        Engine::Log::Info("Contest form already shown in this game session.");
        return false;
    }
    Engine::Log::Info("Orbelin.Core.Pimlo.ShowContestForm(0) follows:");
    Orbelin::Core::Pimlo::ShowContestForm(0);
    ContestFormShown = true;
    return true;
}

void GameController::ResetForTests() {
    ShowContestForm = ContestFormShown = false;
    ResetSessionProgress();
    LastLoadedLevelOriginalState = LevelSO::State::Pending;
    asyncLoadCallback = nullptr;
}

// The game's own map scene as the flow opens it: the testers' panel, and walking into Level01.
#include "Engine/Scenes/SceneManager.h"
#include "LevelSelect/EntryDebug.h"
#include "LevelSelect/EntryStatus.h"
#include "map/MapFixture.h"

namespace map_test {

namespace {
// Takes the bare id, so "Level02" loads "data/levels/Level02"; the tests compare the result by
// pointer with the level the map holds.
LevelSO* Level(const std::string& id) { return AssetDatabase::Get().Load<LevelSO>("data/levels/" + id); }
EntryDebug* DebugOf(Entry* e) { return e->gameObject().GetComponentInChildren<EntryDebug>(true); }
} // namespace

// Covers the whole way from opening the scene to the level's own scene, with one refused step on
// the way.
TEST_F(MapTest, AFreshMapLoadsCleanAndWalksIntoLevel01) {
    OpenShippedMap();
    Frames(1);
    EXPECT_EQ(selector->CurrentIndex, 0);
    WaitForInput();
    Push(1, 0); // Level02 is not open yet
    // Brings the stick back to neutral so that the next push counts as a new one.
    Push(0, 0);
    EXPECT_EQ(selector->CurrentIndex, 0);
    Push(0, 1);
    ASSERT_TRUE(selector->LevelSelectionConfirmed);
    // Leaves time for Kelo's jump and the fade, after which the level's scene is the active one.
    Seconds(2.2f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level01");
    // Checked last, so it covers opening, the refused step and the scene change together.
    EXPECT_EQ(log->warnings, std::vector<std::string>{});
}

TEST_F(MapTest, TheDebugPanelFinishesALevelAndTheRestartedMapReplaysIt) {
    OpenShippedMap();
    Frames(1);
    Entry* first = row->GetEntryByIndex(0);
    EntryDebug* debug = DebugOf(first);
    ASSERT_NE(debug, nullptr);
    EXPECT_FALSE(debug->canvas->ActiveSelf()) << "hidden from players";
    debug->ShowDebugCanvas();
    EXPECT_TRUE(debug->canvas->ActiveSelf());
    EXPECT_EQ(debug->levelIdLabel->GetText(), "Level01");
    // Cleared before the button is pressed, so the counts below see only what the restart logs.
    log->lines.clear();
    debug->SetCompleted();
    EXPECT_EQ(*saves, 1);
    Frames(2); // the restart takes effect at the end of the frame
    // The restart replaces the scene's objects, so the fixture's pointers are fetched again; first
    // and debug must not be used after this.
    Bind();
    // Asks the map for its own copy, since opening a map clears the changed flag and the opened
    // level in GameController.
    EXPECT_EQ(map->LastLoadedLevel(), Level("Level01"));
    EXPECT_TRUE(map->LastLoadedLevelStateChanged());
    EXPECT_EQ(log->Count("SwitchState Accessible->Completed"), 1);
    EXPECT_EQ(log->Count("SwitchState Pending->Accessible"), 1);
    EXPECT_EQ(row->GetEntryByIndex(1)->CurrentState(), State::Accessible);
}

TEST_F(MapTest, TheDebugPanelsAccessibleButtonRecordsNoChangeAndSavesNothing) {
    GameState::SetLevelState(Level("Level02"), State::Accessible);
    OpenShippedMap();
    Frames(1);
    log->lines.clear();
    DebugOf(row->GetEntryByIndex(2))->SetAccessible();
    EXPECT_EQ(Level("Level03")->GetState(), State::Accessible);
    EXPECT_EQ(*saves, 0);
    // Checked before the restarted map runs, because taking over the facts would reset both values
    // and hide a wrongly recorded change.
    EXPECT_FALSE(GameController::LastLoadedLevelStateChanged);
    EXPECT_EQ(GameController::LevelMadeAccessible, nullptr);
    Frames(2);
    Bind();
    EXPECT_EQ(log->Count("SwitchState"), 0);
    EXPECT_FALSE(map->OpeningNewLevel());
    Entry* third = row->GetEntryByIndex(2);
    // Original and current state agree, so the entry shows its Accessible symbol at once instead
    // of switching from Pending.
    EXPECT_EQ(third->OriginalState(), State::Accessible);
    EXPECT_EQ(third->Status()->spriteRenderer->GetSprite(), third->Status()->SymbolFor(State::Accessible));
    Frames(1);
    EXPECT_EQ(selector->CurrentIndex, 2) << "the restarted map starts on the entry opened";
}

} // namespace map_test

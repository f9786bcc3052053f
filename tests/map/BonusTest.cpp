// The bonus entry: locked until every walkthrough level is Completed; its bubble counts the gold
// leaves still missing.
#include "LevelSelect/BonusEntryBubble.h"
#include "LevelSelect/EntryBottomMarker.h"
#include "LevelSelect/EntryBottomMarkerVertex.h"
#include "map/MapFixture.h"

namespace map_test {

// Each row opens a fresh map of eight levels. The bonus entry appears once its own state leaves
// Pending, but can be selected only when all eight digits are 3 (Completed). The bubble shows the
// number still short of that: "33322222" has three, so it reads "5".
TEST_F(MapTest, BonusEntryTable) {
    struct Case {
        const char* name;
        const char* states;
        State bonus;
        int lastLoaded; // walkthrough number of the level just played (its change recorded), 0 for none
        State lastWas;  // its state before
        bool shown, selectable, justOpened;
        const char* bubble; // "" when the bubble is hidden
    } cases[] = {
        {"still locked", "33322211", State::Pending, 0, State::Pending, false, false, false, ""},
        {"three of eight completed", "33322222", State::Accessible, 0, State::Pending, true, false, false, "5"},
        {"one missing", "33333332", State::Accessible, 0, State::Pending, true, false, false, "1"},
        {"every level completed", "33333333", State::Accessible, 0, State::Pending, true, true, false, ""},
        {"the last gold leaf just collected", "33333333", State::Accessible, 4, State::Finished, true, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string config = MakeConfig(8);
        SetStates(c.states);
        GameState::SetLevelState(bonusLevel, c.bonus);
        // Set before the map opens, as a return from a level would leave it. Rows with 0 keep the
        // reset values and so can't count as just opened.
        if (c.lastLoaded) {
            GameController::LastLoadedLevel = M(c.lastLoaded);
            GameController::LastLoadedLevelStateChanged = true;
            GameController::LastLoadedLevelOriginalState = c.lastWas;
        }
        OpenMap(config);
        Frames(1);
        // The eight levels take indices 0 to 7, so the bonus entry comes at 8.
        auto* bonus = dynamic_cast<BonusEntry*>(row->GetEntryByIndex(8));
        ASSERT_NE(bonus, nullptr);
        EXPECT_EQ(bonus->gameObject().ActiveInHierarchy(), c.shown);
        EXPECT_EQ(bonus->IsSelectable(), c.selectable);
        EXPECT_EQ(bonus->IsEnterable(), c.selectable);
        EXPECT_EQ(bonus->IsJustOpened(), c.justOpened);
        // The bubble has to be found even while its entry is inactive, as in the locked row.
        auto* bubble = bonus->gameObject().GetComponentInChildren<BonusEntryBubble>(true);
        ASSERT_NE(bubble, nullptr);
        if (c.shown) {
            const bool visible = *c.bubble != 0;
            EXPECT_EQ(bubble->visual->ActiveSelf(), visible);
            EXPECT_EQ(bubble->canvas->ActiveSelf(), visible);
            if (visible) {
                EXPECT_EQ(bubble->label->Text(), c.bubble);
            }
            // The disc and path of a revealed but locked bonus entry stay hidden.
            EXPECT_EQ(bonus->BottomMarker()->vertex->Shown(), c.selectable && !c.justOpened);
        }
        // A just opened entry starts with its marker hidden; 2.6 s is enough for the introduction
        // to reveal it.
        if (c.justOpened) {
            Seconds(2.6f);
            EXPECT_TRUE(bonus->BottomMarker()->vertex->Shown()) << "introduced";
        }
        // The level states and last-level fields are static and outlive the map, so they are reset
        // after each row, or one row's progress would leak into the next.
        CloseMap();
        GameController::ResetForTests();
        GameState::Reset();
    }
}

// Matches the table's last row in having every level Completed and a recorded state change, but
// the level played was the bonus level itself. The entry must then be selectable at once, without
// being introduced again.
TEST_F(MapTest, ComingBackFromTheBonusLevelNeverCountsAsTheLastGoldLeaf) {
    const std::string config = MakeConfig(2);
    SetStates("33");
    GameState::SetLevelState(bonusLevel, State::Finished);
    GameController::LastLoadedLevel = bonusLevel;
    GameController::LastLoadedLevelStateChanged = true;
    GameController::LastLoadedLevelOriginalState = State::Accessible;
    OpenMap(config);
    auto* bonus = dynamic_cast<BonusEntry*>(row->GetEntryByIndex(2));
    ASSERT_NE(bonus, nullptr);
    EXPECT_TRUE(map->LastLoadedLevelWasBonusLevel());
    EXPECT_FALSE(bonus->LastRemainingGoldLeafJustCollected());
    EXPECT_FALSE(bonus->IsJustOpened());
    EXPECT_TRUE(bonus->IsSelectable());
    // The entry's flags are checked right after the build, the selector's position only after a
    // first frame.
    Frames(1);
    EXPECT_EQ(selector->CurrentIndex, 2) << "the selector starts on the bonus entry just played";
}

} // namespace map_test

// Kelo on the map: where he starts, walking by the level-selection input, refusals and confirming.
#include "LevelSelect/SelectorArrowBase.h"
#include "LevelSelect/SelectorForwardArrow.h"
#include "LevelSelect/SelectorMovement.h"
#include "LevelSelect/SelectorPointerInput.h"
#include "LevelSelect/SelectorReadyArrow.h"
#include "LevelSelect/SelectorVisual.h"
#include "ZelmLib/Core/EventSO.h"
#include "map/MapFixture.h"

namespace map_test {

TEST_F(MapTest, InitialEntryTable) {
    struct Case {
        const char* name;
        const char* states;
        int lastLoaded; // walkthrough number, 0 for none, -1 for a level the map does not show
        int expected;
    } cases[] = {
        {"fresh progress: the furthest accessible level", "1000", 0, 0},
        {"furthest accessible level", "2210", 0, 2},
        {"the level just played", "2210", 2, 1},
        {"a last level without an entry", "2210", -1, 0},
        {"no accessible walkthrough level at all", "0000", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string config = MakeConfig(4);
        SetStates(c.states);
        LevelSO* stranger = MakeLevel("Elsewhere", true);
        GameController::LastLoadedLevel = c.lastLoaded > 0 ? M(c.lastLoaded) : c.lastLoaded < 0 ? stranger : nullptr;
        OpenMap(config);
        Frames(1);
        EXPECT_EQ(selector->CurrentIndex, c.expected);
        EXPECT_FLOAT_EQ(selector->transform().Position().x, 6.f * static_cast<float>(c.expected));
        // The camera looks at it, never left of half a spacing.
        EXPECT_FLOAT_EQ(map->cameraRig->transform().Position().x, std::max(3.f, 6.f * static_cast<float>(c.expected)));
        CloseMap();
        GameController::ResetForTests();
        GameState::Reset();
    }
}

TEST_F(MapTest, IntroductionHoldsInputThenLandsKelo) {
    const std::string config = MakeConfig(3);
    SetStates("210");
    OpenMap(config);
    Frames(1);
    SelectorVisual* visual = selector->Visual();
    EXPECT_FALSE(visual->spriteRenderer->Enabled()) << "hidden until he drops";
    EXPECT_TRUE(selector->IsMoving);
    Seconds(1.0f); // the drop starts at 1.25 s
    Push(-1, 0);   // held: no walk, no log
    EXPECT_EQ(log->Count("SelectionChangeAttempt"), 0);
    EXPECT_EQ(selector->CurrentIndex, 1);
    Seconds(0.35f);
    EXPECT_TRUE(visual->spriteRenderer->Enabled());
    EXPECT_GT(visual->transform().LocalPosition().y, visual->initialLocalPosition.y + 1.f) << "dropping from above";
    Push(0, 1); // confirmation is refused until he has landed
    EXPECT_FALSE(selector->LevelSelectionConfirmed);
    Seconds(0.5f); // 1.85 s: landed
    EXPECT_FALSE(selector->IsMoving);
    EXPECT_NEAR(visual->transform().LocalPosition().y, visual->initialLocalPosition.y, 1e-4f);
    EXPECT_TRUE(controller->ConfirmationNowAccepted());
    // The ready arrow shows 1 s after landing on an enterable entry.
    auto* ready = world.FindObjectOfType<SelectorReadyArrow>();
    ASSERT_NE(ready, nullptr);
    EXPECT_FALSE(ready->Visible());
    Seconds(1.0f);
    EXPECT_TRUE(ready->Visible());
}

TEST_F(MapTest, APendingEntryIsRefusedAndNothingMoves) {
    const std::string config = MakeConfig(4);
    OpenMap(config); // fresh progress: only M1 is open
    WaitForInput();
    const float x = selector->transform().Position().x;
    Push(1, 0);
    Push(0, 0);
    Push(-1, 0); // past the left end
    EXPECT_EQ(log->Count("SelectionChangeAttempt is invalid."), 2);
    EXPECT_EQ(selector->CurrentIndex, 0);
    Seconds(1);
    EXPECT_FLOAT_EQ(selector->transform().Position().x, x);
    EXPECT_FALSE(selector->IsMoving);
}

TEST_F(MapTest, TwoQuickPressesWalkOnToTheSecondEntryWithOneCompletion) {
    const std::string config = MakeConfig(5);
    SetStates("22221");
    GameController::LastLoadedLevel = M(1);
    OpenMap(config);
    int initiated = 0, completed = 0;
    map->selectorMoveInitiated->RegisterAction(this, "test", [&] { ++initiated; });
    selector->selectorMoveCompleted->RegisterAction(this, "test", [&] { ++completed; });
    WaitForInput();
    completed = 0;
    Push(1, 0);
    EXPECT_EQ(selector->Movement()->LastEase(), selector->Movement()->moveEase);
    Push(0, 0);
    Seconds(0.2f);
    Push(1, 0); // while walking: a sprint on from the target, not from where he stands
    EXPECT_EQ(selector->Movement()->LastEase(), selector->Movement()->sprintEase);
    EXPECT_EQ(selector->CurrentIndex, 2);
    Push(0, 1); // no confirmation while walking
    EXPECT_FALSE(selector->LevelSelectionConfirmed);
    Seconds(0.8f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(initiated, 2);
    EXPECT_FLOAT_EQ(selector->transform().Position().x, 12.f);
    EXPECT_FALSE(selector->IsMoving);
    // Walking left mirrors Kelo, walking right does not.
    EXPECT_FALSE(selector->Visual()->spriteRenderer->FlipX());
    Push(0, 0);
    Push(-1, 0);
    EXPECT_TRUE(selector->Visual()->spriteRenderer->FlipX());
    Seconds(0.8f);
    EXPECT_EQ(selector->CurrentIndex, 1);
    // The camera followed (a 6-unit move takes the rig's full 2 s).
    Seconds(2.0f);
    EXPECT_NEAR(map->cameraRig->transform().Position().x, 6.f, 1e-3f);
    // Down and exact diagonals do nothing.
    Push(0, -1);
    Push(1, 1);
    EXPECT_EQ(selector->CurrentIndex, 1);
    EXPECT_FALSE(selector->LevelSelectionConfirmed);
    map->selectorMoveInitiated->UnregisterAction(this, "test");
    selector->selectorMoveCompleted->UnregisterAction(this, "test");
}

TEST_F(MapTest, ConfirmingAnEnterableEntryLoadsItsLevel) {
    const std::string config = MakeConfig(4);
    SetStates("2210");
    GameController::LastLoadedLevel = M(1);
    OpenMap(config);
    WaitForInput();
    Push(1, 0);
    Push(0, 0);
    Seconds(0.7f);
    Push(1, 0);
    Push(0, 0);
    Seconds(0.7f);
    ASSERT_EQ(selector->CurrentIndex, 2);
    Push(0, 1);
    EXPECT_TRUE(selector->LevelSelectionConfirmed);
    EXPECT_EQ(log->Count("Level of Index 2 (levelID: M3) selected"), 1);
    // Nothing more is accepted: no walk, no back to Home.
    Push(0, 0);
    Push(-1, 0);
    EXPECT_EQ(selector->CurrentIndex, 2);
    map->OnBackButtonClicked();
    // Kelo jumps out while the screen fades (after 1 s) and the level's scene is asked for.
    Seconds(1.0f);
    EXPECT_GT(selector->Visual()->transform().LocalPosition().y, selector->Visual()->initialLocalPosition.y + 3.f);
    EXPECT_EQ(log->Count("couldn't be loaded"), 0);
    Seconds(1.2f);
    EXPECT_EQ(log->Count("Scene 'M3' couldn't be loaded"), 1) << "the load request names the level's scene";
    EXPECT_EQ(log->Count("Scene 'Home'"), 0);
}

TEST_F(MapTest, AnEntryNoLongerEnterableIsNotConfirmed) {
    const std::string config = MakeConfig(2);
    SetStates("33");
    GameState::SetLevelState(bonusLevel, State::Accessible);
    GameController::LastLoadedLevel = M(2);
    OpenMap(config);
    WaitForInput();
    // Both levels Completed: the bonus entry is open; Kelo walks onto it.
    auto* bonus = dynamic_cast<BonusEntry*>(row->GetEntryByIndex(2));
    ASSERT_TRUE(bonus->IsSelectable());
    Push(1, 0);
    Push(0, 0);
    Seconds(0.7f);
    ASSERT_EQ(selector->CurrentIndex, 2);
    // The entry is asked again at confirmation: a level taken back meanwhile locks it.
    GameState::SetLevelState(M(2), State::Finished);
    Push(0, 1);
    EXPECT_EQ(log->Count("SelectionConfirmed call is invalid - Entry selectable but not enterable yet."), 1);
    EXPECT_FALSE(selector->LevelSelectionConfirmed);
    controller->SelectionChangeAttempt(bonus); // the console's way to an entry
    EXPECT_EQ(log->Count("SelectionChangeAttempt is invalid."), 1);
}

TEST_F(MapTest, TapZonesWalkOnlyAfterTheHold) {
    const std::string config = MakeConfig(3);
    SetStates("221");
    GameController::LastLoadedLevel = M(2);
    OpenMap(config);
    auto* pointer = world.FindObjectOfType<SelectorPointerInput>();
    ASSERT_NE(pointer, nullptr);
    Seconds(0.5f);
    pointer->ChildZoneTriggered(ZelmLib::Motion::Orientation::Left);
    EXPECT_EQ(log->Count("SelectorPointerInput.ChildZoneTriggered"), 0);
    EXPECT_EQ(selector->CurrentIndex, 1);
    Seconds(1.5f);
    pointer->ChildZoneTriggered(ZelmLib::Motion::Orientation::Left);
    EXPECT_EQ(log->Count("SelectorPointerInput.ChildZoneTriggered(Left)"), 1);
    EXPECT_EQ(selector->CurrentIndex, 0);
}

TEST_F(MapTest, TheForwardArrowPointsOnceAfterTheSecondLevelOpens) {
    const std::string config = MakeConfig(3);
    GameController::LastLoadedLevel = M(1);
    GameController::LevelFinished(M(1), false, M(2));
    OpenMap(config);
    auto* forward = world.FindObjectOfType<SelectorForwardArrow>();
    auto* ready = world.FindObjectOfType<SelectorReadyArrow>();
    ASSERT_NE(forward, nullptr);
    Seconds(2.65f);
    EXPECT_FALSE(forward->Visible());
    Seconds(0.2f); // landed at 1.75 s, shown 1 s later
    EXPECT_TRUE(forward->Visible());
    EXPECT_FALSE(ready->Visible()) << "the hold for a new level was not over when he landed";
    Seconds(2.5f);
    Push(1, 0);
    EXPECT_FALSE(forward->Visible());
    Push(0, 0);
    Seconds(0.7f);
    Push(-1, 0);
    Push(0, 0);
    Seconds(2.0f);
    EXPECT_FALSE(forward->Visible()) << "at most once per visit";
    EXPECT_TRUE(ready->Visible());
}

TEST_F(MapTest, BackLeavesForHomeOnceAndForgetsTheLastLevel) {
    const std::string config = MakeConfig(3);
    SetStates("221");
    GameController::LastLoadedLevel = M(2);
    OpenMap(config);
    Frames(1);
    map->OnBackButtonClicked(); // during the introduction: refused
    Seconds(0.5f);
    EXPECT_EQ(GameController::LastLoadedLevel, M(2));
    Seconds(1.5f);
    map->OnBackButtonClicked();
    EXPECT_EQ(GameController::LastLoadedLevel, nullptr);
    Seconds(0.3f);
    map->OnBackButtonClicked(); // during the fade-out
    log->lines.clear();
    int loads = 0;
    SceneManager::SceneLoaded().AddListener(this, "test", [&](const std::string& name, LoadSceneMode) {
        if (name == "Home") ++loads;
    });
    Seconds(1.0f);
    EXPECT_EQ(loads, 1);
    SceneManager::SceneLoaded().RemoveListener(this, "test");
}

} // namespace map_test

/*
 * Checks what happens when a level is left: the new state of the finished level, the opening of
 * the next one, the values kept for the map, the save and its badge. A table covers the
 * combinations of state and collected leaves through LevelFinished, and single tests cover the
 * lookup of levels and intermezzos, a refused save, the session reset and the contest form.
 * Progress and controller values are static, so every test relies on the reset in FlowFixture and
 * on its walkthrough L1, L2, L3 with the bonus level B.
 */
#include "Engine/Reflection/Json.h"
#include "FlowFixture.h"
#include "Orbelin/Core/Pimlo.h"
#include "Orbelin/Events/IntegrativeContainerEvent.h"

using FlowTest::FlowFixture;
using State = LevelSO::State;

namespace {

// The rows fill the fields by position, and neighbours such as original and nextAfter share a
// type, so a swapped pair would still compile. finished, completed and next are the input; the
// fields from returns on are expectations.
struct FinishRow {
    const char* name;
    State finished; // state of the finished level before the exit
    bool completed; // every leaf collected
    State next;     // state of the next level before the exit
    bool returns;
    State finishedAfter;
    bool changed;   // LastLoadedLevelStateChanged afterwards (it starts false)
    State original; // LastLoadedLevelOriginalState afterwards (it starts Accessible as a marker)
    State nextAfter;
    bool madeAccessible; // LevelMadeAccessible is the next level
    // Counts both the saved texts and the badges, which agree because the recording storage
    // accepts each save here.
    int saves;
};

// Every row of the exit rules, with the next level opened only from Pending.
const FinishRow kRows[] = {
    {"PendingNotCompleted", State::Pending, false, State::Pending, true, State::Finished, true, State::Pending,
     State::Accessible, true, 1},
    {"PendingCompleted", State::Pending, true, State::Pending, true, State::Completed, true, State::Pending,
     State::Accessible, true, 1},
    {"AccessibleNotCompleted", State::Accessible, false, State::Pending, true, State::Finished, true, State::Accessible,
     State::Accessible, true, 1},
    {"AccessibleCompleted", State::Accessible, true, State::Pending, true, State::Completed, true, State::Accessible,
     State::Accessible, true, 1},
    {"FinishedNotCompleted", State::Finished, false, State::Accessible, true, State::Finished, false, State::Accessible,
     State::Accessible, false, 1},
    {"FinishedCompleted", State::Finished, true, State::Accessible, true, State::Completed, true, State::Finished,
     State::Accessible, false, 1},
    {"CompletedIsNoOp", State::Completed, true, State::Pending, false, State::Completed, false, State::Accessible,
     State::Pending, false, 0},
    {"CompletedNotCompletedIsNoOp", State::Completed, false, State::Pending, false, State::Completed, false,
     State::Accessible, State::Pending, false, 0},
    // The next level keeps any state but Pending.
    {"NextAlreadyFinishedKept", State::Accessible, false, State::Finished, true, State::Finished, true,
     State::Accessible, State::Finished, false, 1},
    {"NextAlreadyCompletedKept", State::Accessible, true, State::Completed, true, State::Completed, true,
     State::Accessible, State::Completed, false, 1},
    {"NextAlreadyAccessibleKept", State::Pending, false, State::Accessible, true, State::Finished, true, State::Pending,
     State::Accessible, false, 1},
};

// FlowFixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LevelFinishedTable : public FlowFixture, public ::testing::WithParamInterface<FinishRow> {};

} // namespace

TEST_P(LevelFinishedTable, AppliesTheExitRule) {
    const FinishRow& row = GetParam();
    auto rec = UseRecordingSync();
    L(0)->SetState(row.finished);
    L(1)->SetState(row.next);
    // In the row FinishedNotCompleted the level was Finished but Accessible is expected
    // afterwards, which shows that an exit without a state change does not write this value.
    GameController::LastLoadedLevelOriginalState = State::Accessible;

    bool result = GameController::LevelFinished(L(0), row.completed, L(1));

    EXPECT_EQ(result, row.returns);
    // Holds for the rows that return false as well: the finished level is noted even when the exit
    // changes nothing else.
    EXPECT_EQ(GameController::LastFinishedLevel, L(0));
    EXPECT_EQ(L(0)->GetState(), row.finishedAfter);
    EXPECT_EQ(GameController::LastLoadedLevelStateChanged, row.changed);
    EXPECT_EQ(GameController::LastLoadedLevelOriginalState, row.original);
    EXPECT_EQ(L(1)->GetState(), row.nextAfter);
    EXPECT_EQ(GameController::LevelMadeAccessible, row.madeAccessible ? L(1) : nullptr);
    // An assertion that ends the test, because back() below must not be called on an empty list.
    ASSERT_EQ(static_cast<int>(rec->saves.size()), row.saves);
    EXPECT_EQ(SaveBadges(), row.saves);
    // States are saved as their enum numbers, so renumbering LevelSO::State would change the
    // meaning of saved progress.
    if (row.saves) {
        // Both levels got a state in the set-up, the finished one first.
        std::string expected =
            R"({"levelStates":{"keys":["L1","L2"],"values":[)" + std::to_string(static_cast<int>(row.finishedAfter)) +
            "," + std::to_string(static_cast<int>(row.nextAfter)) + R"(]},"intermezzoStates":{"keys":[],"values":[]}})";
#ifdef KELO_DEVELOPMENT_BUILD
        // Parsing and dumping again evens out the layout of the text, so only the content is
        // compared; in the other build the saved text must match exactly.
        EXPECT_EQ(Engine::Json::parse(rec->saves.back()).dump(), expected);
#else
        EXPECT_EQ(rec->saves.back(), expected);
#endif
    }
}

// gtest builds the test names from these, so each row name must be unique and consist of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Rows, LevelFinishedTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<FinishRow>& i) { return std::string(i.param.name); });

TEST_F(FlowFixture, FinishedLevelWithoutEveryLeafKeepsAnEarlierChangeFlag) {
    UseRecordingSync();
    // Finished without every leaf is the case that leaves the state alone, so the exit must
    // neither set nor clear the flag raised below.
    L(0)->SetState(State::Finished);
    GameController::LastLoadedLevelStateChanged = true; // not yet acknowledged by the map
    EXPECT_TRUE(GameController::LevelFinished(L(0), false, L(1)));
    EXPECT_TRUE(GameController::LastLoadedLevelStateChanged);
    // The exit opened L2 from Pending, so there were two things to acknowledge: the change flag
    // and LevelMadeAccessible. One call clears both.
    GameController::LevelStateChangeAcknowledged();
    EXPECT_FALSE(GameController::LastLoadedLevelStateChanged);
    EXPECT_EQ(GameController::LevelMadeAccessible, nullptr);
}

TEST_F(FlowFixture, BonusLevelOpensAfterTheLastWalkthroughLevelAndOpensNothingItself) {
    UseRecordingSync();
    Engine::LogCapture log;
    EXPECT_EQ(config_.GetNextLevel(L(0)), L(1));
    // L(i) counts from zero: L(2) is the last walkthrough level L3, and L(3) is the bonus level B.
    EXPECT_EQ(config_.GetNextLevel(L(2)), L(3));

    EXPECT_TRUE(GameController::LevelFinished(L(2), false, config_.GetNextLevel(L(2))));
    EXPECT_EQ(L(3)->GetState(), State::Accessible);
    EXPECT_EQ(GameController::LevelMadeAccessible, L(3));
    // Clears LevelMadeAccessible, so the null check after the bonus level is about that exit and
    // not a leftover of this one.
    GameController::LevelStateChangeAcknowledged();

    // B is not part of the walkthrough, so the lookup warns and gives null. LevelFinished has to
    // accept that null as "nothing to open" and still complete B.
    LevelSO* afterBonus = config_.GetNextLevel(L(3));
    EXPECT_EQ(afterBonus, nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "GameConfig.GetNextLevel called for 'B', but such has not been found in 'walkthrough'."));
    EXPECT_TRUE(GameController::LevelFinished(L(3), true, afterBonus));
    EXPECT_EQ(L(3)->GetState(), State::Completed);
    EXPECT_EQ(GameController::LevelMadeAccessible, nullptr);
    EXPECT_TRUE(log.Contains("GameController.LevelFinished(L3 (LevelSO), nextLevel:B (LevelSO), completed:False .."));
    EXPECT_TRUE(log.Contains("GameController.LevelFinished(B (LevelSO), nextLevel:, completed:True .."));
}

TEST_F(FlowFixture, ConfigurationWithoutBonusOrWalkthroughGivesNone) {
    GameConfigSO noBonus;
    noBonus.walkthrough.resize(1);
    noBonus.walkthrough[0].levelDef.Set(L(0));
    // The single level is also the last one, and with no bonus level set nothing can follow it.
    EXPECT_EQ(noBonus.GetNextLevel(L(0)), nullptr);
    EXPECT_EQ(noBonus.FirstLevel(), L(0));
    EXPECT_EQ(noBonus.LastLevel(), L(0));

    Engine::LogCapture log;
    GameConfigSO empty;
    // Called by hand, as this object is not loaded from an asset. The empty walkthrough is
    // reported here, and the lookups below answer null.
    empty.OnLoaded();
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 1);
    EXPECT_EQ(empty.FirstLevel(), nullptr);
    EXPECT_EQ(empty.LastLevel(), nullptr);
    EXPECT_EQ(empty.GetFollowingIntermezzo(L(0)), nullptr);
}

TEST_F(FlowFixture, FollowingIntermezzoIsFoundAtTheFirstPlace) {
    IntermezzoSO x;
    x.intermezzoId = "X";
    config_.walkthrough[1].followingIntermezzo.Set(&x);
    EXPECT_EQ(config_.GetFollowingIntermezzo(L(1)), &x);
    EXPECT_EQ(config_.GetFollowingIntermezzo(L(0)), nullptr);
    EXPECT_EQ(x.GetState(), IntermezzoSO::State::Pending);
    EXPECT_FALSE(x.HasBeenViewed());
    // Set through the asset but read back through GameState, which shows that both look at the
    // same progress.
    x.SetState(IntermezzoSO::State::Viewed);
    EXPECT_TRUE(GameState::HasIntermezzoBeenViewed(&x));
}

TEST_F(FlowFixture, FurthestReachedLevelIsTheLastNonPendingOne) {
    Engine::LogCapture log;
    EXPECT_EQ(GameState::GetFurthestReachedAccessibleLevel(&config_), L(0)); // L1 starts accessible
    L(2)->SetState(State::Accessible);                                       // L2 still Pending
    // The search does not stop at the first Pending level: with L1 and L3 open and L2 still
    // Pending the answer is L3.
    EXPECT_EQ(GameState::GetFurthestReachedAccessibleLevel(&config_), L(2));
    L(3)->SetState(State::Accessible); // the bonus level is never the answer
    EXPECT_EQ(GameState::GetFurthestReachedAccessibleLevel(&config_), L(2));
    EXPECT_FALSE(log.ContainsPart("No level of walkthrough"));

    GameState::Reset();
    // The reset alone is not enough: L1 would be accessible again through its initial state, and a
    // level would still be found.
    L(0)->accessibleInitialGameState = false;
    EXPECT_EQ(GameState::GetFurthestReachedAccessibleLevel(&config_), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "No level of walkthrough is Player Accessible, this should never happen."));
}

TEST_F(FlowFixture, RefusedSaveShowsNoBadge) {
    auto rec = UseRecordingSync();
    rec->accept = false;
    // The result tells whether the exit rule applied, not whether the save worked, so it stays
    // true. The one recorded text below shows that the save was tried.
    EXPECT_TRUE(GameController::LevelFinished(L(0), false, L(1)));
    EXPECT_EQ(rec->saves.size(), 1u);
    EXPECT_EQ(SaveBadges(), 0);
}

TEST_F(FlowFixture, ResetSessionProgressKeepsOriginalStateAndContestFlags) {
    UseRecordingSync();
    // Set by hand so that the null check after the reset has something to clear.
    GameController::LastLoadedLevel = L(0);
    GameController::LevelFinished(L(0), false, L(1));
    GameController::ShowContestForm = true;
    GameController::ResetSessionProgress();
    EXPECT_EQ(GameController::LastLoadedLevel, nullptr);
    EXPECT_EQ(GameController::LastFinishedLevel, nullptr);
    EXPECT_FALSE(GameController::LastLoadedLevelStateChanged);
    EXPECT_EQ(GameController::LevelMadeAccessible, nullptr);
    // L1 was Accessible when it was left, and that value outlives the reset.
    EXPECT_EQ(GameController::LastLoadedLevelOriginalState, State::Accessible);
    EXPECT_TRUE(GameController::ShowContestForm);
}

TEST_F(FlowFixture, ContestFormWithoutFrameworkOnlyWarns) {
    Engine::LogCapture log;
    // No Pimlo component exists in this world, so the request has nobody to go to and must end in
    // a warning.
    EXPECT_NO_THROW(GameController::AttemptToShowPimloContestForm());
    EXPECT_TRUE(log.Contains("Orbelin.Core.Pimlo.ShowContestForm(0) follows:"));
    EXPECT_GE(log.CountLevel(Engine::LogLevel::Warning), 1);
}

TEST_F(FlowFixture, ContestFormIsRequestedOncePerRunAndClosesAtOnceOffTheWeb) {
    using Hub = Orbelin::Events::IntegrativeContainerEvent;
    auto* host = world_.CreateObject("Pimlo");
    auto* pimlo = host->AddComponent<Orbelin::Core::Pimlo>(); // no configuration: services stay off
    ASSERT_EQ(Orbelin::Core::Pimlo::Instance(), pimlo);
    pimlo->InitServices();

    std::vector<bool> shown;
    int token = 0;
    Hub::AddEventListener(Hub::Type::ContestFormClosed, &token, "closed",
                          [&](const Hub::Response& r) { shown.push_back(r.shown); });
    Engine::LogCapture log;
    // Only the first request returns true. The two repeats return false, raise no further event
    // and log one line each, hence one entry in shown and a count of 2.
    EXPECT_TRUE(GameController::AttemptToShowPimloContestForm());
    EXPECT_EQ(shown, std::vector<bool>{false}); // raised before the call returned
    EXPECT_FALSE(GameController::AttemptToShowPimloContestForm());
    EXPECT_FALSE(GameController::AttemptToShowPimloContestForm());
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(log.Count("Contest form already shown in this game session."), 2);
    // The listener refers to shown, a local that is gone by the time TearDown clears the world, so
    // it must not stay registered.
    Hub::RemoveEventListener(Hub::Type::ContestFormClosed, &token, "closed");
}

// What the map replays of the last level exit: each entry from its original state to its current
// one, the introduction of a level just opened, and nothing on the next visit.
#include "Engine/Render/ParticleSystem.h"
#include "LevelSelect/EntryBottomMarker.h"
#include "LevelSelect/EntryBottomMarkerPath.h"
#include "LevelSelect/EntryBottomMarkerVertex.h"
#include "LevelSelect/EntryStatus.h"
#include "LevelSelect/EntryVisual.h"
#include "map/MapFixture.h"

namespace map_test {

namespace {
Sprite* Shown(Entry* e) { return e->Status()->spriteRenderer->GetSprite(); }
} // namespace

TEST_F(MapTest, ReplayTable) {
    struct Case {
        const char* name;
        const char* statesBefore; // progress before the level exit
        int played;               // walkthrough number of the level played
        bool completed;           // every leaf caught
        State from, to;           // what the played entry shows first and last
        int opened;               // the entry introduced, 0 for none
    } cases[] = {
        {"first finish", "1000", 1, false, State::Accessible, State::Finished, 2},
        {"first finish, every leaf", "1000", 1, true, State::Accessible, State::Completed, 2},
        {"finished level completed", "2210", 2, true, State::Finished, State::Completed, 0},
        {"finished level finished again", "2210", 2, false, State::Finished, State::Finished, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string config = MakeConfig(4);
        SetStates(c.statesBefore);
        // The level's exit, as the level scene reports it.
        GameController::LastLoadedLevel = M(c.played);
        GameController::LevelFinished(M(c.played), c.completed, gameConfig->GetNextLevel(M(c.played)));
        log->lines.clear();
        OpenMap(config);

        Entry* played = row->GetEntryByIndex(c.played - 1);
        EXPECT_EQ(played->OriginalState(), c.from);
        EXPECT_EQ(played->CurrentState(), c.to);
        EXPECT_EQ(map->OpeningNewLevel(), c.opened != 0);
        // The facts were taken over and acknowledged: nothing is left to replay.
        EXPECT_FALSE(GameController::LastLoadedLevelStateChanged);
        EXPECT_EQ(GameController::LevelMadeAccessible, nullptr);
        const bool changes = c.from != c.to;
        EXPECT_EQ(log->Count("SwitchState"), (changes ? 1 : 0) + (c.opened ? 1 : 0));

        Frames(1);
        EXPECT_EQ(selector->CurrentIndex, c.played - 1) << "the selector starts on the level just played";
        EXPECT_EQ(Shown(played), played->Status()->SymbolFor(c.from));
        Entry* opened = c.opened ? row->GetEntryByIndex(c.opened - 1) : nullptr;
        if (opened) {
            EXPECT_EQ(opened->OriginalState(), State::Pending);
            EXPECT_TRUE(opened->IsJustOpened());
            EXPECT_EQ(Shown(opened), opened->Status()->SymbolFor(State::Pending));
            EXPECT_FALSE(opened->BottomMarker()->vertex->Shown());
            EXPECT_FALSE(opened->BottomMarker()->pathFromPrevious->spriteRenderer->Enabled());
        }
        Seconds(1.4f); // just before the status switch (1.5 s)
        EXPECT_EQ(Shown(played), played->Status()->SymbolFor(c.from));
        Seconds(0.2f);
        EXPECT_EQ(Shown(played), played->Status()->SymbolFor(c.to));
        EXPECT_EQ(played->Status()->Alerting(), changes) << "only a change is shown with the alert";
        if (opened) {
            EXPECT_EQ(Shown(opened), opened->Status()->SymbolFor(State::Accessible));
            EntryBottomMarkerPath* path = opened->BottomMarker()->pathFromPrevious.Get();
            Seconds(0.9f); // 2.5 s: the path grows from 2 s to 3 s
            EXPECT_TRUE(path->spriteRenderer->Enabled());
            EXPECT_GT(path->spriteRenderer->Size().x, 0.2f * path->FullLength());
            EXPECT_LT(path->spriteRenderer->Size().x, 0.8f * path->FullLength());
            Seconds(0.6f); // 3.1 s: the disc popped in at 2.5 s, the path is whole
            EXPECT_TRUE(opened->BottomMarker()->vertex->Shown());
            EXPECT_NEAR(path->spriteRenderer->Size().x, path->FullLength(), 1e-4f);
            EXPECT_TRUE(opened->BottomMarker()->vertex->popParticles->IsAlive());
        }
        CloseMap();

        // The next visit (a restart of the map, or coming back from Home) replays nothing.
        log->lines.clear();
        OpenMap(config);
        for (int i = 0; i < row->Count(); ++i)
            EXPECT_EQ(row->GetEntryByIndex(i)->OriginalState(), row->GetEntryByIndex(i)->CurrentState()) << i;
        EXPECT_EQ(log->Count("SwitchState"), 0);
        EXPECT_FALSE(map->OpeningNewLevel());
        CloseMap();
        GameController::ResetForTests();
        GameState::Reset();
    }
}

TEST_F(MapTest, TheMapLogsTheFactsItTakesOver) {
    const std::string config = MakeConfig(3);
    GameController::LastLoadedLevel = M(1);
    GameController::LevelFinished(M(1), false, M(2));
    log->lines.clear();
    OpenMap(config);
    std::vector<std::string> expected = {"LastLoadedLevel = " + TextFormOf(M(1)), "LastLoadedLevelStateChanged = True",
                                         "LastLoadedLevelOriginalState = Accessible",
                                         "LevelMadeAccessible = " + TextFormOf(M(2))};
    ASSERT_GE(log->lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(log->lines.begin(), log->lines.begin() + 4), expected);
}

TEST_F(MapTest, FinishingTheLastLevelFirstShowsConfettiAndRevealsTheBonusEntry) {
    const std::string config = MakeConfig(3);
    SetStates("331");
    GameController::LastLoadedLevel = M(3);
    GameController::LevelFinished(M(3), false, gameConfig->GetNextLevel(M(3)));
    ASSERT_EQ(bonusLevel->GetState(), State::Accessible);
    OpenMap(config);
    auto* bonus = dynamic_cast<BonusEntry*>(row->GetEntryByIndex(3));
    ASSERT_NE(bonus, nullptr);
    EXPECT_TRUE(bonus->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(bonus->IsJustRevealed());
    EXPECT_EQ(bonus->OriginalState(), State::Pending);
    EXPECT_FALSE(bonus->IsSelectable()) << "M3 is Finished, not Completed: one gold leaf is missing";
    EXPECT_FALSE(bonus->BottomMarker()->vertex->Shown());
    GameObject* confetti = world.FindObjectByName("Confetti");
    ASSERT_NE(confetti, nullptr);
    EXPECT_NEAR(confetti->transform().Position().x, 12.f, 1e-4f);
    Frames(1);
    EXPECT_TRUE(bonus->Visual()->animator->IsInState("Introduce"));
    CloseMap();
    // Coming back a second time: no confetti, no introduction.
    OpenMap(config);
    EXPECT_EQ(world.FindObjectByName("Confetti"), nullptr);
}

} // namespace map_test

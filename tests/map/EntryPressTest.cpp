// A press on a station, the music and the contest form of the map's first frame.
#include "LevelSelect/EntryInputController.h"
#include "ZelmLib/Music/Music.h"
#include "map/MapFixture.h"

namespace map_test {

namespace {
EntryInputController* PressOf(Entry* e) { return e->gameObject().GetComponent<EntryInputController>(); }
} // namespace

// The rows press stations on one open map, so their order matters and the waits add up: the first
// four presses come 0.1 s in, while Kelo is still dropping, the last at 2.1 s. The first row also
// shows that the UI check comes before the one for accepted input.
TEST_F(MapTest, PressingAStationTable) {
    const std::string config = MakeConfig(3);
    SetStates("210");
    // Makes Kelo start on M1, index 0, the station that the first and the last two rows press.
    GameController::LastLoadedLevel = M(1);
    OpenMap(config);
    struct Case {
        const char* name;
        float wait; // seconds before the press
        int entry;  // index pressed
        bool overUI;
        const char* line; // "" for no line at all
        bool confirms;
    } cases[] = {
        {"over the UI", 0.1f, 0, true, "Click over UI, discarding navigation click event.", false},
        {"a Pending station", 0.f, 2, false, "Entry (M3) is not selectable. Action denied.", false},
        {"another station than Kelo's", 0.f, 1, false, "", false},
        {"Kelo's station while he drops", 0.f, 0, false,
         "Entry (M1) clicked, but input not accepted at the moment. Action denied.", false},
        {"Kelo's station once he has landed", 2.0f, 0, false, "Entry (M1) selection confirmed.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seconds(c.wait);
        // Leaves only this press's lines in the log, which the rows expecting no line at all
        // depend on.
        log->lines.clear();
        PressOf(row->GetEntryByIndex(c.entry))->Pressed(c.overUI);
        if (*c.line)
            EXPECT_EQ(log->Count(c.line), 1);
        else
            EXPECT_TRUE(log->lines.empty());
        EXPECT_EQ(selector->LevelSelectionConfirmed, c.confirms);
        EXPECT_EQ(selector->CurrentIndex, 0) << "a press never moves Kelo";
    }
}

TEST_F(MapTest, TheMapStartsItsMusicAndFadesItWhenLeaving) {
    OpenShippedMap();
    Frames(1);
    auto* music = ZelmLib::Music::Music::Instance();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->CurrentTrack(), ZelmLib::Music::MusicTrack::LevelSelect2);
    // The selector holds input back at first, so an earlier push wouldn't leave the map.
    WaitForInput();
    Push(0, 1);
    EXPECT_TRUE(music->FadingOut());
}

// The shown flag is static in GameController, so it survives closing the map. The log isn't
// cleared between the visits either: a count still at 1 after the second means that the form
// wasn't asked for again.
TEST_F(MapTest, TheContestFormIsAskedForOncePerRun) {
    const std::string config = MakeConfig(2);
    GameController::ShowContestForm = true;
    OpenMap(config);
    Frames(1);
    EXPECT_TRUE(GameController::ContestFormShown);
    EXPECT_EQ(log->Count("Orbelin.Core.Pimlo.ShowContestForm(0) follows:"), 1);
    CloseMap();
    OpenMap(config);
    Frames(1);
    EXPECT_EQ(log->Count("Orbelin.Core.Pimlo.ShowContestForm(0) follows:"), 1);
    EXPECT_EQ(log->Count("Contest form already shown in this game session."), 1);
}

TEST_F(MapTest, NoContestFormBeforeTheOutro) {
    const std::string config = MakeConfig(2);
    OpenMap(config);
    Frames(1);
    EXPECT_FALSE(GameController::ContestFormShown);
    // Count() matches parts of lines, so this rules out the request whatever its arguments.
    EXPECT_EQ(log->Count("ShowContestForm"), 0);
}

} // namespace map_test

/*
 * Checks how level and intermezzo progress is turned into JSON, stored, read back and protected
 * when the stored text is unusable. States set through GameState or a level are serialised in the
 * order their ids were first set, then GameController passes the text to the preference store
 * under "saved_state". Loading runs the other way and reports its outcome through a callback.
 * Closing and reopening the store on the same folder stands for a new run of the game, so those
 * cases prove what is on disk and not just in memory.
 */
#include "Engine/Reflection/Json.h"
#include "Flow/PlayerPrefsGameDataSync.h"
#include "FlowFixture.h"
#include <algorithm>

using FlowTest::FlowFixture;
using FlowTest::ReadFile;
using State = LevelSO::State;
namespace fs = std::filesystem;

namespace {
// Keys and values pair up by position: A is 3 (Completed), B is 2 (Finished), C is 1 (Accessible),
// and X is 1 (Viewed). A level that is still Pending has no entry at all.
const char* kExample =
    R"({"levelStates":{"keys":["A","B","C"],"values":[3,2,1]},"intermezzoStates":{"keys":["X"],"values":[1]}})";
const char* kEmpty = R"({"levelStates":{"keys":[],"values":[]},"intermezzoStates":{"keys":[],"values":[]}})";

/// The example game: A finished with every leaf, B finished, C opened by B, intermezzo X viewed.
void PlayExample(LevelSO& a, LevelSO& b, LevelSO& c, IntermezzoSO& x) {
    // The order of these calls fixes the order of the keys in the JSON, so swapping two of them
    // breaks every comparison with kExample.
    GameState::SetLevelState(&a, State::Completed);
    GameState::SetLevelState(&b, State::Finished);
    GameState::SetLevelState(&c, State::Accessible);
    GameState::SetIntermezzoState(&x, IntermezzoSO::State::Viewed);
}

// Returns the files whose names begin with "saved_state.unreadable"; rfind with position 0 can
// match only at the start. The folder must exist, since the iterator throws otherwise.
std::vector<fs::path> KeptAside(const std::string& folder) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("saved_state.unreadable", 0) == 0) out.push_back(e.path());
    // A directory iterator promises no order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

TEST_F(FlowFixture, ProgressJsonMatchesTheStoredFormByteForByte) {
    EXPECT_EQ(GameState::ToJson(false), kEmpty);
    auto a = MakeLevel("A"), b = MakeLevel("B"), c = MakeLevel("C");
    IntermezzoSO x;
    x.intermezzoId = "X";
    PlayExample(*a, *b, *c, x);
    EXPECT_EQ(GameState::ToJson(false), kExample);

    // Indented form: several lines, same content and member order.
    std::string pretty = GameState::ToJson(true);
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    // Parsing and dumping strips the indentation. The result equals kExample only if the parser
    // keeps member order, as sorting by name would put "intermezzoStates" first.
    EXPECT_EQ(Engine::Json::parse(pretty).dump(), kExample);
    EXPECT_LT(pretty.find("\"levelStates\""), pretty.find("\"intermezzoStates\""));

    GameState::Reset();
    EXPECT_EQ(GameState::ToJson(false), kEmpty);
    EXPECT_EQ(GameState::ToJson(true).find("\"A\""), std::string::npos);
}

TEST_F(FlowFixture, SavedProgressIsCompactInReleaseAndIndentedInDevelopmentBuilds) {
#ifdef KELO_DEVELOPMENT_BUILD
    // The build macro decides the layout, so this case expects a different stored text in each
    // kind of build.
    EXPECT_TRUE(GameController::PrettyPrintProgress());
#else
    EXPECT_FALSE(GameController::PrettyPrintProgress());
#endif
    auto a = MakeLevel("A"), b = MakeLevel("B"), c = MakeLevel("C");
    IntermezzoSO x;
    x.intermezzoId = "X";
    PlayExample(*a, *b, *c, x);
    GameController::SaveGameState();
    std::string stored = Engine::PreferenceStore::GetString("saved_state");
#ifdef KELO_DEVELOPMENT_BUILD
    EXPECT_NE(stored.find('\n'), std::string::npos);
    EXPECT_EQ(Engine::Json::parse(stored).dump(), kExample);
#else
    EXPECT_EQ(stored, kExample);
#endif
    EXPECT_EQ(SaveBadges(), 1);
}

TEST_F(FlowFixture, ReadingAcceptsAnyWhitespaceAndReplacesBothMapsWholesale) {
    auto forgotten = MakeLevel("Z");
    // Z is set beforehand to tell replacing from merging: after a merge it would still be
    // Finished.
    GameState::SetLevelState(forgotten.get(), State::Finished);
    std::string spaced = "\n\t{ \"levelStates\" :\r\n { \"keys\" : [ \"A\" ,\"B\",\"C\" ] ,\n \"values\":[3,\t2 , 1]},"
                         "  \"intermezzoStates\": {\"keys\":[\"X\"],\"values\":[ 1 ]} }  \n";
    ASSERT_TRUE(GameState::OverwriteWithJsonData(spaced));
    EXPECT_EQ(GameState::ToJson(false), kExample);
    // With its entry gone, Z falls back to the state of a level that has never been recorded.
    EXPECT_EQ(forgotten->GetState(), State::Pending);
}

TEST_F(FlowFixture, LookupNeverAddsAndASecondSetKeepsTheFirstPlace) {
    // The second argument makes A accessible from the start, without any entry in the progress
    // map.
    auto a = MakeLevel("A", true), b = MakeLevel("B");
    EXPECT_EQ(a->GetState(), State::Accessible);
    EXPECT_EQ(b->GetState(), State::Pending);
    EXPECT_FALSE(b->HasLevelBecomeAccessible());
    // The queries above must be free of side effects. A lookup that inserted a default would make
    // this count 2 and change the saved text.
    EXPECT_EQ(GameState::LevelStates().Count(), 0u);
    b->SetState(State::Accessible);
    a->SetState(State::Finished);
    // B was set first, so its second change rewrites the value in place, from 1 to 3. The keys
    // stay B, A with values 3, 2.
    b->SetState(State::Completed);
    EXPECT_EQ(GameState::ToJson(false),
              R"({"levelStates":{"keys":["B","A"],"values":[3,2]},"intermezzoStates":{"keys":[],"values":[]}})");
    EXPECT_TRUE(a->HasBeenFinished());
    EXPECT_FALSE(a->HasBeenCompleted());
    EXPECT_TRUE(b->HasBeenCompleted());
}

TEST_F(FlowFixture, LoadingEmptyStorageReportsNothingLoaded) {
    auto a = MakeLevel("A");
    a->SetState(State::Finished);
    // Collecting the reports in a vector checks two things at once: the callback ran exactly once,
    // and with the expected value.
    std::vector<bool> calls;
    GameController::LoadGameState([&](bool loaded) { calls.push_back(loaded); });
    EXPECT_EQ(calls, std::vector<bool>{false});
    // An empty store does not wipe the progress held in memory.
    EXPECT_EQ(a->GetState(), State::Finished);
}

TEST_F(FlowFixture, LoadingAValidRecordWithUnknownIdsLoadsIt) {
    // No level objects are made for A, B, C or X here. The record is kept by id alone and comes
    // back out unchanged.
    Engine::PreferenceStore::SetString("saved_state", kExample);
    Engine::LogCapture log;
    std::vector<bool> calls;
    GameController::LoadGameState([&](bool loaded) { calls.push_back(loaded); });
    EXPECT_EQ(calls, std::vector<bool>{true});
    EXPECT_EQ(GameState::ToJson(false), kExample);
    EXPECT_TRUE(log.Contains(std::string("Progress loaded:\n") + kExample));
}

// A stored record that cannot be read must not end the game or lose the player's text.
TEST_F(FlowFixture, UnreadableRecordLeavesProgressAndIsKeptAside) {
    // In order: no JSON, fewer values than keys, a repeated key, a state too high, a negative one,
    // a fraction, a number given as text, an intermezzo state beyond 1, a key that is not text, an
    // array at the top, and a missing closing brace. The value 2 is valid for a level but not for
    // an intermezzo.
    const char* bad[] = {
        "not json at all",
        R"({"levelStates":{"keys":["A","B"],"values":[1]},"intermezzoStates":{"keys":[],"values":[]}})",
        R"({"levelStates":{"keys":["A","A"],"values":[1,2]},"intermezzoStates":{"keys":[],"values":[]}})",
        R"({"levelStates":{"keys":["A"],"values":[7]},"intermezzoStates":{"keys":[],"values":[]}})",
        R"({"levelStates":{"keys":["A"],"values":[-1]},"intermezzoStates":{"keys":[],"values":[]}})",
        R"({"levelStates":{"keys":["A"],"values":[1.5]},"intermezzoStates":{"keys":[],"values":[]}})",
        R"({"levelStates":{"keys":["A"],"values":["2"]},"intermezzoStates":{"keys":[],"values":[]}})",
        R"({"levelStates":{"keys":["A"],"values":[1]},"intermezzoStates":{"keys":["X"],"values":[2]}})",
        R"({"levelStates":{"keys":[4],"values":[1]},"intermezzoStates":{"keys":[],"values":[]}})",
        R"([1,2,3])",
        R"({"levelStates":{"keys":["A"],"values":[1]})",
    };
    auto kept = MakeLevel("K");
    // Gives the run some progress to lose, so that a load which clears or half fills the maps is
    // noticed.
    kept->SetState(State::Completed);
    const std::string before = GameState::ToJson(false);
    size_t n = 0;
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        Engine::PreferenceStore::SetString("saved_state", text);
        // A new capture for each text, so the warning must come from this load and not from an
        // earlier one.
        Engine::LogCapture log;
        std::vector<bool> calls;
        EXPECT_NO_THROW(GameController::LoadGameState([&](bool loaded) { calls.push_back(loaded); }));
        EXPECT_EQ(calls, std::vector<bool>{false}); // the home screen offers a new game
        EXPECT_EQ(GameState::ToJson(false), before);
        EXPECT_GE(log.CountLevel(Engine::LogLevel::Warning), 1);
        EXPECT_EQ(log.Count("[json.exception"), 0) << "the JSON library's internal prefix is not for people";
        auto files = KeptAside(prefsDir_);
        // Copies pile up over the loop: one file after the first text, two after the second. A
        // copy that overwrote an earlier one would leave the count behind n.
        ASSERT_EQ(files.size(), ++n); // each unreadable text gets its own copy
        bool found = false;
        // Compares contents, because the sorted file names need not follow the order of the texts.
        for (auto& f : files) found |= ReadFile(f) == text;
        EXPECT_TRUE(found);
    }
    // The next save replaces "saved_state" but never the copies.
    GameController::SaveGameState();
    auto files = KeptAside(prefsDir_);
    EXPECT_EQ(files.size(), n);
    // Counts matching pairs of text and file. The texts all differ, so each matches just its own
    // copy and the sum is n when none was damaged.
    size_t intact = 0;
    for (const char* text : bad)
        for (auto& f : files) intact += ReadFile(f) == text;
    EXPECT_EQ(intact, n);
    // The save wrote the progress in memory over the last bad text, so the record can be read
    // again.
    EXPECT_TRUE(GameState::OverwriteWithJsonData(Engine::PreferenceStore::GetString("saved_state")));
}

// A huge unreadable record (one endless token, a long string in the wrong place) is logged as a few
// hundred bytes, not copied into the log whole, once by the parser's message and once by the load.
TEST_F(FlowFixture, AHugeUnreadableRecordKeepsTheLogShort) {
    // 50 * 2^20 = 52,428,800 bytes, far above the log limits checked below.
    const size_t big = 50u << 20;
    const std::string records[] = {
        "{\"levelStates\":" + std::string(big, 't'),                                       // an endless literal
        "{\"levelStates\":{\"keys\":[\"" + std::string(big, 'k') + "\"],\"values\":[7]}}", // a valid JSON, bad state
    };
    for (const auto& record : records) {
        // The recording sync hands over the record directly, so the huge text does not have to
        // pass through the preference file.
        auto rec = UseRecordingSync();
        rec->stored = record;
        Engine::LogCapture log;
        // Starts as true, so a callback that never runs fails the check as well.
        bool loaded = true;
        GameController::LoadGameState([&](bool l) { loaded = l; });
        EXPECT_FALSE(loaded);
        size_t longest = 0, total = 0;
        for (const auto& e : log.Entries()) {
            longest = std::max(longest, e.message.size());
            total += e.message.size();
        }
        // Two limits are needed: the first catches one huge message, the second catches a long
        // text spread over many smaller ones.
        EXPECT_LE(longest, 1000u);
        EXPECT_LE(total, 4000u);
        EXPECT_TRUE(log.ContainsPart(Engine::LogLevel::Warning, "could not be read"));
    }
}

TEST_F(FlowFixture, DeleteSavedStateRemovesOnlyTheProgressKey) {
    Engine::PreferenceStore::SetString("user", "mia");
    Engine::PreferenceStore::SetString("volume", "0.5");
    // Nothing has been played yet, but a save still creates the key, which gives the deletion
    // something to remove.
    GameController::SaveGameState();
    ASSERT_TRUE(Engine::PreferenceStore::HasKey("saved_state"));
    Engine::LogCapture log;
    auto a = MakeLevel("A");
    a->SetState(State::Finished);
    GameController::DeleteSavedState();
    EXPECT_TRUE(log.Contains("GameController.DeleteSavedState()"));
    EXPECT_FALSE(Engine::PreferenceStore::HasKey("saved_state"));
    EXPECT_EQ(Engine::PreferenceStore::GetString("user"), "mia");
    EXPECT_EQ(Engine::PreferenceStore::GetString("volume"), "0.5");
    EXPECT_EQ(a->GetState(), State::Finished); // memory is the caller's business
    // And on disk.
    Engine::PreferenceStore::ResetForTests();
    // The same folder is opened afresh, so these answers come from the file. The deletion must
    // therefore have been written without a further save.
    Engine::PreferenceStore::Open(prefsDir_);
    EXPECT_FALSE(Engine::PreferenceStore::HasKey("saved_state"));
    EXPECT_EQ(Engine::PreferenceStore::GetString("user"), "mia");
}

TEST_F(FlowFixture, EverySaveReachesDiskAtOnce) {
    // L1 finished (opens L2), L2 completed (opens L3), L3 finished (opens the bonus level B).
    const char* expected[] = {
        R"({"levelStates":{"keys":["L1","L2"],"values":[2,1]},"intermezzoStates":{"keys":[],"values":[]}})",
        R"({"levelStates":{"keys":["L1","L2","L3"],"values":[2,3,1]},"intermezzoStates":{"keys":[],"values":[]}})",
        R"({"levelStates":{"keys":["L1","L2","L3","B"],"values":[2,3,2,1]},"intermezzoStates":{"keys":[],"values":[]}})",
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The second argument says whether the level was completed (3) or just finished (2), and
        // the third is the level to open (1). In the second pass L2 goes from 1 to 3 in its place
        // and L3 is appended with 1.
        ASSERT_TRUE(GameController::LevelFinished(L(i), i == 1, config_.GetNextLevel(L(i))));
        auto onDisk = Engine::Json::parse(ReadFile(fs::path(prefsDir_) / "prefs.json"));
        std::string stored = onDisk.value("saved_state", std::string());
#ifdef KELO_DEVELOPMENT_BUILD
        EXPECT_EQ(Engine::Json::parse(stored).dump(), expected[i]); // indented in development builds
#else
        EXPECT_EQ(stored, expected[i]);
#endif
        // A fresh run reads the same progress back.
        Engine::PreferenceStore::ResetForTests();
        Engine::PreferenceStore::Open(prefsDir_);
        EXPECT_EQ(Engine::PreferenceStore::GetString("saved_state"), stored);
        // No temporary file may remain once the save has returned.
        EXPECT_FALSE(fs::exists(fs::path(prefsDir_) / "prefs.json.tmp"));
    }
    EXPECT_TRUE(fs::exists(fs::path(prefsDir_) / "prefs.json.bak")); // the previous copy is kept
    GameState::Reset();
    bool loaded = false;
    GameController::LoadGameState([&](bool l) { loaded = l; });
    EXPECT_TRUE(loaded);
    // L counts from 0, so L(1) is L2, and L(3) is the bonus level B that finishing L3 opened.
    EXPECT_EQ(L(1)->GetState(), State::Completed);
    EXPECT_EQ(L(2)->GetState(), State::Finished);
    EXPECT_EQ(L(3)->GetState(), State::Accessible);
}

// A save that does not reach disk must not tell the player it was saved. The data folder's path runs
// through a plain file, so no folder can be made there (whoever runs the test, root included).
TEST_F(FlowFixture, SaveThatCannotBeWrittenShowsNoBadge) {
    assets_.Write("not-a-folder", "a plain file");
    Engine::PreferenceStore::ResetForTests();
    // The capture starts before Open, since the one message about the folder is written while the
    // store opens.
    Engine::LogCapture log;
    Engine::PreferenceStore::Open(assets_.Path("not-a-folder/prefs"));
    EXPECT_TRUE(GameController::LevelFinished(L(0), false, L(1)));
    EXPECT_EQ(SaveBadges(), 0);
    // Called directly, the sync reports the failed write through its return value, which tells a
    // caller that no badge is due.
    EXPECT_FALSE(PlayerPrefsGameDataSync().SaveSerializedProgress(kExample));
    // Told once, at start-up, not at every save.
    EXPECT_EQ(log.Count("cannot be written"), 1) << log.Dump();
    // Adding warnings and errors shows that neither of the two failed saves above logged a
    // complaint of its own.
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Warning) + log.CountLevel(Engine::LogLevel::Error), 1) << log.Dump();
    EXPECT_EQ(L(0)->GetState(), State::Finished) << "the run goes on with the progress in memory";

    // The same save into a folder that can be written shows the badge.
    Engine::PreferenceStore::ResetForTests();
    Engine::PreferenceStore::Open(prefsDir_);
    EXPECT_TRUE(PlayerPrefsGameDataSync().SaveSerializedProgress(kExample));
    GameController::SaveGameState();
    EXPECT_EQ(SaveBadges(), 1);
}

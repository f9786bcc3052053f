// The level controller over the game's real definitions and walkthrough: start, back and exit paths.
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/CameraRig/FollowFraming.h"
#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Scenes/SceneLoader.h"
#include "Engine/Scenes/SceneManager.h"
#include "Flow/GameConfigSO.h"
#include "Flow/GameController.h"
#include "Flow/GameState.h"
#include "Flow/PlayerApp.h"
#include "Game/Camera/VCamManager.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Level/Level.h"
#include "Game/Level/LevelBuilder.h"
#include "Game/Pit/Pit.h"
#include "ZelmLib/CommonSound/CommonSound.h"
#include "ZelmLib/Music/Music.h"
#include "ZelmLib/ScreenFader/ScreenFader.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

/// The game's assets with a folder of test scenes laid over them: the real definitions, channels
/// and clips, and small stand-ins for the scenes a level leads to.
class LevelRuntimeTest : public ::testing::Test {
protected:
    // Builds a private asset root, then resets the process-wide state that a level touches:
    // assets, templates, scenes, preferences, time, random numbers and game state. The order
    // matters. The roots are set before anything is loaded, and the scene manager is reset before
    // it gets its build list, world and listener.
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        std::random_device rd;
        // Two random numbers in the name keep test processes that run side by side out of each
        // other's folders.
        root_ = fs::temp_directory_path() / ("kelo-level-" + std::to_string(rd()) + std::to_string(rd()));
        // Made as a real folder and skipped by the links below. If it were a link, the scenes
        // written by the tests would land in the build's own assets.
        fs::create_directories(root_ / "scenes");
        // Everything but the scenes comes from the build's asset folder (the sources and the media).
        for (auto& entry : fs::directory_iterator(KELO_GENERATED_ASSETS_DIR))
            if (entry.path().filename() != "scenes") fs::create_symlink(entry.path(), root_ / entry.path().filename());
        // The database is shared by the whole process, so assets loaded under earlier roots are
        // dropped before the new roots are set.
        AssetDatabase::Get().Clear();
        // Both roots point at the overlay, so a scene written here is found instead of the game's
        // scene of the same name.
        AssetDatabase::Get().SetRoots(root_.string(), root_.string());
        SceneLoader::ClearTemplateCache();
        SceneManager::Reset();
        // One marker object is enough: the tests only check that these scenes get loaded, by name.
        for (const char* s : {"Startup", "Home", "LevelSelect", "Outro", "Intermezzo01"})
            Write("scenes/" + std::string(s) + ".json", R"({"objects":[{"id":1,"name":"Marker"}]})");
        // The level scenes listed here have no file yet; WriteLevelScene creates one when a test
        // asks for it.
        SceneManager::SetBuildList(
            {"Startup", "Home", "LevelSelect", "Outro", "Intermezzo01", "Level01", "Level03", "Level08", "LevelBonus"});
        PreferenceStore::ResetForTests();
        // Keeps saved progress inside the temporary folder, away from real preferences, and lets
        // it vanish with the folder.
        PreferenceStore::Open((root_ / "prefs").string());
        Time::Reset();
        Time::SetFixedDeltaTime(0.02f);
        // A fixed seed makes random choices repeat from run to run.
        Random::SetSeed(7);
        GameController::ResetForTests();
        GameState::Reset();
        world.MakeCurrent();
        SceneManager::Attach(world);
        // Records loaded scene names in order, so a test can read its destination from the end of
        // the list. TearDown removes the listener by the same owner and key.
        SceneManager::SceneLoaded().AddListener(
            this, "test", [this](const std::string& name, LoadSceneMode) { loads.push_back(name); });
    }
    // Undoes SetUp from the outside in. The listener goes first because it writes into this
    // fixture, and the world is emptied before the asset database that its objects draw on.
    void TearDown() override {
        SceneManager::SceneLoaded().RemoveListener(this, "test");
        world.Clear();
        SceneManager::Reset();
        AssetDatabase::Get().Clear();
        SceneLoader::ClearTemplateCache();
        PreferenceStore::ResetForTests();
        std::error_code ec;
        // Deletes the links themselves and not what they point to, so the build's assets stay. The
        // error code overload keeps a failed cleanup from throwing.
        fs::remove_all(root_, ec);
        Log::SetConsoleEnabled(true);
    }

    // The path is relative to the overlay. It must lie under scenes or in a new folder such as
    // testdata; a path under a linked folder such as data would write through the link into the
    // build's assets.
    void Write(const std::string& rel, const std::string& text) const {
        fs::create_directories((root_ / rel).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and a load may follow at once.
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }

    /// A level scene named after its definition: a leaf listed before the controller (creation order
    /// must still clear the set first), camera with fader, shared sound, music, the virtual camera.
    void WriteLevelScene(const std::string& levelId, const std::string& levelDefPath) {
        // A reference gives the id of the object and not of the component, so 40 serves for the
        // builder, the ambience and the back event alike. The fader's duration of 1 is the basis
        // for the waits of 1.1 seconds in the tests; change them together.
        std::string scene = R"({"objects":[
  {"id":90,"name":"Leaf","tag":"Leaf","components":[{"type":"Leaf","id":91,"leavesRuntimeSet":"data/sets/leaves"}]},
  {"id":1,"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera","id":2}],"children":[
    {"id":3,"name":"ScreenFader","components":[{"type":"ScreenFader","id":4,
      "screenFaderManager":"data/ScreenFaderManager","duration":1}],
     "children":[{"id":5,"name":"Overlay","components":[{"type":"SpriteRenderer","id":6}]}]}]},
  {"id":10,"name":"CommonSound","components":[{"type":"CommonSound","id":11,"audioSourceFX":{"ref":12},"audioSourceVO":{"ref":14}}],
   "children":[{"id":12,"name":"FX","components":[{"type":"AudioSource","id":13,"playOnAwake":false}]},
               {"id":14,"name":"VO","components":[{"type":"AudioSource","id":15,"playOnAwake":false}]}]},
  {"id":20,"name":"Music","components":[{"type":"AudioSource","id":21,"playOnAwake":false,"loop":true},
    {"type":"Music","id":22,"dontDestroyOnLoad":false,"tracklist":"data/MusicTracklist"}]},
  {"id":30,"name":"VCam","components":[{"type":"VirtualCamera","id":31},{"type":"FollowFraming","id":32},
    {"type":"VCamController","id":33,"manager":"data/VCamManager","vCam":{"ref":30}}]},
  {"id":40,"name":"LevelController","tag":"GameController","components":[
    {"type":"Level","id":41,"gameConfig":"data/GameConfig","soundDatabase":"data/SoundDatabase",
     "screenFaderManager":"data/ScreenFaderManager","vCamManager":"data/VCamManager",
     "leavesRuntimeSet":"data/sets/leaves","levelBuilder":{"ref":40},"ambience":{"ref":40},
     "levelLoaded":"data/channels/levelLoaded","dashboardBackButtonClicked":"data/channels/dashboardBackButtonClicked",
     "androidBackButtonDown":"data/channels/androidBackButtonDown","playerTriggeredExit":"data/channels/playerTriggeredExit",
     "androidBackEvent":{"ref":40}},
    {"type":"LevelBuilder","id":42,"levelDef":"LEVELDEF"},
    {"type":"LevelVoiceovers","id":43,"level":{"ref":40},"levelLoaded":"data/channels/levelLoaded"},
    {"type":"AudioSource","id":44,"playOnAwake":false,"loop":true},
    {"type":"LoopedAmbience","id":45,"audioSource":{"ref":40},"playWithFadeInOnStart":false},
    {"type":"AndroidBackEvent","id":46,"escOnAnyPlatform":true}]}]})";
        // Swaps the eight characters of the placeholder for the definition's path, for example
        // data/levels/Level01. The placeholder must occur once, since only the first match is
        // replaced.
        scene.replace(scene.find("LEVELDEF"), 8, levelDefPath);
        Write("scenes/" + levelId + ".json", scene);
    }

    // Writes the scene, loads it and returns its controller without ticking a frame, so a test can
    // look at the state before the level's first frame. With no path given, Level01 gets
    // data/levels/Level01; another path lets a scene carry a foreign definition.
    Level* LoadLevel(const std::string& levelId, const std::string& defPath = "") {
        WriteLevelScene(levelId, defPath.empty() ? "data/levels/" + levelId : defPath);
        EXPECT_TRUE(SceneManager::LoadSceneNow(levelId));
        return world.FindObjectOfType<Level>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.f / 60);
    }
    // Rounds to the nearest frame at 60 per second: 1.4 seconds become 84 frames. Without the
    // added half, a product just below a whole number would lose a frame.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    // Asks the same manager asset that the scene's fader and level controller refer to, so the
    // tests watch the fader the level uses.
    static ZelmLib::ScreenFader::ScreenFader* Fader() {
        return AssetDatabase::Get()
            .Load<ZelmLib::ScreenFader::ScreenFaderManager>("data/ScreenFaderManager")
            ->GetScreenFader();
    }
    // Returns the shared definition object, not a copy. A state set through it before loading is
    // therefore the state the level sees.
    static LevelSO* Def(const std::string& id) { return AssetDatabase::Get().Load<LevelSO>("data/levels/" + id); }
    static ZelmLib::Core::EventSO* Channel(const std::string& name) {
        return AssetDatabase::Get().Load<ZelmLib::Core::EventSO>("data/channels/" + name);
    }
    static LeafRuntimeSetSO* Leaves() { return AssetDatabase::Get().Load<LeafRuntimeSetSO>("data/sets/leaves"); }

    /// Raises the exit channel as the pit does when Kelo jumps in, with collected of the leaves caught.
    void ExitThroughPit(int collected) {
        // The count has to be in place before the channel is raised, because the level's progress
        // is decided during the raise.
        SetCollected(collected);
        Channel("playerTriggeredExit")->Raise();
    }
    static void SetCollected(int n);

    fs::path root_;
    World world;
    // Names of the scenes loaded so far, oldest first.
    std::vector<std::string> loads;
};

void LevelRuntimeTest::SetCollected(int n) { Pit::CollectedLeavesCount = n; }

TEST_F(LevelRuntimeTest, StartClearsTheLeafSetBeforeLeavesEnrolThenAnnouncesTheLevel) {
    // Belongs to no object and no world; only its address matters, as an entry that should
    // disappear.
    Leaf stale;
    Leaves()->Add(&stale); // left over from the level played before
    int announced = 0;
    // The action refers to a local variable and the channel is a shared asset, so it must be
    // unregistered before the test ends.
    Channel("levelLoaded")->RegisterAction(this, "count", [&] { ++announced; });

    Level* level = LoadLevel("Level01");
    ASSERT_NE(level, nullptr);
    // The count tells the possible orders apart. Clearing before the leaf enrols gives 1, clearing
    // afterwards would give 0, and not clearing at all would give 2.
    ASSERT_EQ(Leaves()->Count(), 1) << "the stale entry is gone and the scene's leaf is listed";
    EXPECT_NE(Leaves()->GetItem(0), &stale);
    EXPECT_EQ(GameController::LastLoadedLevel, nullptr) << "nothing is announced before the first frame";
    EXPECT_EQ(announced, 0);

    Frames(1);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(GameController::LastLoadedLevel, Def("Level01"));
    ASSERT_NE(Fader(), nullptr);
    EXPECT_TRUE(Fader()->Ongoing()) << "the level fades in";
    // Level01's definition: meadow ambience and Track4.
    auto* ambienceSource = level->ambience->audioSource.Get();
    EXPECT_TRUE(ambienceSource->IsClipPlaying());
    EXPECT_EQ(ambienceSource->Clip(), Def("Level01")->ambience.Get());
    ASSERT_NE(ZelmLib::Music::Music::Instance(), nullptr);
    EXPECT_EQ(ZelmLib::Music::Music::Instance()->CurrentTrack(), ZelmLib::Music::MusicTrack::Track4);
    EXPECT_NE(world.FindObjectOfType<FollowFraming>(), nullptr) << "Level01 keeps the camera framing Kelo";

    // The welcome line comes welcomingVODelay (1.5 s) after the start, from the level's own set.
    auto* vo = ZelmLib::CommonSound::CommonSound::VOChannel();
    // One frame has already run, so 84 more make 85 frames or about 1.42 seconds, just short of
    // the delay. The 12 frames after that reach about 1.62 seconds, just past it.
    Seconds(1.4f);
    EXPECT_FALSE(vo->IsPlaying());
    Seconds(0.2f);
    EXPECT_TRUE(vo->IsClipPlaying());
    // Any clip of the set is accepted, so the test does not depend on which one is picked.
    bool fromSet = false;
    for (auto& clip : Def("Level01")->welcomingVOSet.items) fromSet = fromSet || clip.Get() == vo->Clip();
    EXPECT_TRUE(fromSet);
    Channel("levelLoaded")->UnregisterAction(this, "count");
}

TEST_F(LevelRuntimeTest, LevelAttributesFollowTheDefinition) {
    // A quiet definition: no ambience, no music, no welcome, a fixed camera.
    Write("testdata/Quiet.json", R"({"type":"LevelSO","levelId":"Quiet","disableCameraFraming":true,"musicTrack":-1,
        "ambience":null,"welcomingVOSet":{"items":[]}})");
    // The definition lies outside the linked data folder, which is why its path is passed
    // explicitly.
    Level* level = LoadLevel("Quiet", "testdata/Quiet");
    ASSERT_NE(level, nullptr);
    auto* music = ZelmLib::Music::Music::Instance();
    ASSERT_NE(music, nullptr);
    // Started before the level's first frame, so a level that touched the music on start would be
    // caught replacing this track.
    music->Play(ZelmLib::Music::MusicTrack::Track9);
    Frames(1);
    EXPECT_EQ(music->CurrentTrack(), ZelmLib::Music::MusicTrack::Track9)
        << "musicTrack None leaves the music as it was";
    EXPECT_FALSE(level->ambience->audioSource->IsPlaying());
    // Found through the virtual camera, since the framing component itself is the one expected to
    // be gone.
    auto* vcam = world.FindObjectOfType<VirtualCamera>();
    // A second frame runs before the check, so the removal need not be complete within the first.
    Frames(1);
    EXPECT_EQ(vcam->gameObject().GetComponent<FollowFraming>(), nullptr) << "the framing behaviour is removed";
    Seconds(2.f);
    EXPECT_FALSE(ZelmLib::CommonSound::CommonSound::VOChannel()->IsPlaying()) << "an empty welcome set says nothing";
}

TEST_F(LevelRuntimeTest, BackIsRefusedWhileTheFaderRunsThenReturnsToTheMapWithoutStateChange) {
    Level* level = LoadLevel("Level01");
    ASSERT_NE(level, nullptr);
    int androidRaised = 0;
    Channel("androidBackButtonDown")->RegisterAction(this, "count", [&] { ++androidRaised; });
    auto* fx = ZelmLib::CommonSound::CommonSound::FXChannel();
    Frames(1);
    // Guards the next lines: without a running fade, the presses below would not test a refusal.
    ASSERT_TRUE(Fader()->Ongoing());

    // During the fade-in: neither button does anything.
    Channel("dashboardBackButtonClicked")->Raise();
    level->androidBackEvent->InvokeEventAction();
    EXPECT_EQ(fx->OneShotsPlaying(), 0);
    EXPECT_EQ(androidRaised, 0);
    // Longer than the fader's one second, so the fade-in is surely over.
    Seconds(1.2f);
    ASSERT_FALSE(Fader()->Ongoing());
    // Accepts an empty list or Level01 as the last entry; either way the refused presses have led
    // nowhere.
    EXPECT_TRUE(loads.empty() || loads.back() == "Level01");

    // The platform back button: announced, click, voice faded with the fader, fade-out.
    Seconds(0.4f); // the welcome line is playing
    // By now 1 + 72 + 24 = 97 frames have run, about 1.62 seconds, which is past the welcome delay
    // of 1.5.
    auto* vo = ZelmLib::CommonSound::CommonSound::VOChannel();
    ASSERT_TRUE(vo->IsPlaying());
    level->androidBackEvent->InvokeEventAction();
    EXPECT_EQ(androidRaised, 1);
    EXPECT_EQ(fx->OneShotsPlaying(), 1) << "uiClick";
    EXPECT_TRUE(Fader()->Ongoing());
    EXPECT_TRUE(ZelmLib::Music::Music::Instance()->FadingOut());
    Seconds(0.5f);
    // Halfway through the one-second fade an out-quad curve leaves (1 - 0.5) squared, about 0.25
    // of full volume. A linear fade would still be near 0.5, so the upper bound tells the two
    // apart.
    EXPECT_GT(vo->Volume(), 0.f);
    EXPECT_LT(vo->Volume(), 0.5f) << "the voice fades with the fader (out-quad)";
    // Pressing again during the fade-out changes nothing.
    level->androidBackEvent->InvokeEventAction();
    Channel("dashboardBackButtonClicked")->Raise();
    EXPECT_EQ(androidRaised, 1);
    // Adds 36 frames to the 30 before, 1.1 seconds since the press, so the fade-out has ended and
    // the map is loaded.
    Seconds(0.6f);
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back(), "LevelSelect");
    // Exactly one load shows that the presses during the fade-out were dropped, not queued.
    EXPECT_EQ(std::count(loads.begin(), loads.end(), "LevelSelect"), 1);
    EXPECT_EQ(Def("Level01")->GetState(), LevelSO::State::Accessible) << "back changes no progress";
    EXPECT_FALSE(PreferenceStore::HasKey("saved_state"));
    Channel("androidBackButtonDown")->UnregisterAction(this, "count");
}

TEST_F(LevelRuntimeTest, DashboardBackAfterTheFadeInLoadsTheMap) {
    LoadLevel("Level01");
    // Outlasts the one-second fade-in, during which the button would be refused.
    Seconds(1.1f);
    ASSERT_FALSE(Fader()->Ongoing());
    int androidRaised = 0;
    Channel("androidBackButtonDown")->RegisterAction(this, "count", [&] { ++androidRaised; });
    Channel("dashboardBackButtonClicked")->Raise();
    EXPECT_EQ(androidRaised, 0) << "the dashboard's button is not the platform's";
    Seconds(1.1f);
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back(), "LevelSelect");
    Channel("androidBackButtonDown")->UnregisterAction(this, "count");
}

// One row of the exit table: the situation before Kelo leaves through the pit, then the expected
// states, destination and log line.
struct ExitCase {
    const char* level;
    // Number of entries in the leaf set when Kelo exits; the test adds or removes leaves to reach
    // it.
    int leaves;
    // Value of the pit's counter at the exit. It is set directly, so it may exceed the number of
    // leaves.
    int collected;
    LevelSO::State before;
    // Matters in the Level03 rows, where an unviewed intermezzo is opened and a viewed one is
    // passed over.
    bool intermezzoViewed;
    LevelSO::State after;
    const char* next; // "" for none
    // Not checked when next is empty.
    LevelSO::State nextAfter;
    const char* destination;
    // Text that must appear in the log captured for this row.
    const char* line;
};

TEST_F(LevelRuntimeTest, ExitThroughThePitFinishesTheLevelSavesAndLeavesAsTheWalkthroughSays) {
    using S = LevelSO::State;
    // In these rows a level becomes Completed when collected is at least leaves, otherwise
    // Finished: 4 of 5 gives Finished, 5 or 6 of 5 gives Completed, and 0 of 0 counts as
    // Completed. The next level opens only when the level was Accessible before.
    const ExitCase cases[] = {
        {"Level01", 0, 0, S::Accessible, false, S::Completed, "Level02", S::Accessible, "LevelSelect",
         "GameConfig Walkthrough guides nowhere - opening LevelSelect"},
        {"Level01", 2, 0, S::Accessible, false, S::Finished, "Level02", S::Accessible, "LevelSelect",
         "GameConfig Walkthrough guides nowhere - opening LevelSelect"},
        {"Level01", 5, 5, S::Accessible, false, S::Completed, "Level02", S::Accessible, "LevelSelect",
         "GameConfig Walkthrough guides nowhere - opening LevelSelect"},
        // The threshold is not enough for Completed; captures beyond the total still are.
        {"Level01", 5, 4, S::Accessible, false, S::Finished, "Level02", S::Accessible, "LevelSelect",
         "GameConfig Walkthrough guides nowhere - opening LevelSelect"},
        {"Level01", 5, 6, S::Accessible, false, S::Completed, "Level02", S::Accessible, "LevelSelect",
         "GameConfig Walkthrough guides nowhere - opening LevelSelect"},
        // A Finished level played again with every leaf: Completed, the next level keeps its state.
        {"Level01", 5, 5, S::Finished, false, S::Completed, "Level02", S::Pending, "LevelSelect",
         "GameConfig Walkthrough guides nowhere - opening LevelSelect"},
        {"Level03", 0, 0, S::Accessible, false, S::Completed, "Level04", S::Accessible, "Intermezzo01",
         "GameConfig Walkthrough guides leaving to Intermezzo that hasn't been viewed yet: Intermezzo01 "
         "(IntermezzoSO)"},
        {"Level03", 0, 0, S::Accessible, true, S::Completed, "Level04", S::Accessible, "LevelSelect",
         "GameConfig Walkthrough guides nowhere - opening LevelSelect"},
        // A replay of the last level, already Completed: nothing changes, the outro opens again.
        {"Level08", 0, 0, S::Completed, false, S::Completed, "LevelBonus", S::Pending, "Outro",
         "Leaving the last Level - opening Outro"},
        {"Level08", 1, 0, S::Accessible, false, S::Finished, "LevelBonus", S::Accessible, "Outro",
         "Leaving the last Level - opening Outro"},
        {"LevelBonus", 0, 0, S::Accessible, false, S::Completed, "", S::Pending, "LevelSelect",
         "GameConfig Walkthrough guides nowhere - opening LevelSelect"},
    };
    for (const ExitCase& c : cases) {
        // Adds the level and leaf count to a failure message, since the rows share the same lines.
        SCOPED_TRACE(std::string(c.level) + " with " + std::to_string(c.leaves) + " leaves");
        // The rows share one fixture, so progress, preferences, loads and the pit's counter are
        // reset by hand. This comes before the row's own states are set, so that those stand when
        // the level loads.
        GameState::Reset();
        GameController::ResetForTests();
        PreferenceStore::DeleteAll();
        loads.clear();
        Pit::CollectedLeavesCount = 0;
        Def(c.level)->SetState(c.before);
        auto* intermezzo = AssetDatabase::Get().Load<IntermezzoSO>("data/intermezzos/Intermezzo01");
        intermezzo->SetState(c.intermezzoViewed ? IntermezzoSO::State::Viewed : IntermezzoSO::State::Pending);

        // Created anew for each row, so a line logged by an earlier row cannot satisfy the check
        // below.
        LogCapture logs;
        Level* level = LoadLevel(c.level);
        ASSERT_NE(level, nullptr);
        // Uncollected leaves of this level (the scene's own leaf is one of them).
        std::vector<std::unique_ptr<Leaf>> extra;
        // Runs after the load, because loading clears the set and enrols the scene's one leaf.
        // Five leaves therefore need four extra ones, while zero means the next loop takes the
        // scene's leaf out. The set holds plain pointers, so extra must own the added leaves until
        // the exit is over.
        while (Leaves()->Count() < c.leaves) {
            extra.push_back(std::make_unique<Leaf>());
            Leaves()->Add(extra.back().get());
        }
        while (Leaves()->Count() > c.leaves) Leaves()->Remove(Leaves()->GetItem(0));
        // Lets the fade-in finish, so that a running fader after the exit can only mean the
        // fade-out.
        Seconds(1.1f);

        ExitThroughPit(c.collected);
        // Checked straight after the raise, with no frame in between: progress is settled at the
        // exit and not when the fade ends.
        EXPECT_EQ(Def(c.level)->GetState(), c.after);
        if (*c.next) {
            EXPECT_EQ(Def(c.next)->GetState(), c.nextAfter);
        }
        EXPECT_EQ(GameController::LastFinishedLevel, Def(c.level));
        // A level that was already Completed has nothing new to store, so the key must stay absent
        // after DeleteAll. A Finished level that becomes Completed is saved again.
        bool saved = c.before != S::Completed;
        EXPECT_EQ(PreferenceStore::HasKey("saved_state"), saved);
        if (saved) {
            // Searches for the id with its quotes, so a longer name that merely contains it does
            // not match.
            EXPECT_NE(PreferenceStore::GetString("saved_state").find(std::string("\"") + c.level + "\""),
                      std::string::npos);
        }
        EXPECT_TRUE(Fader()->Ongoing()) << "the level fades out before leaving";
        Seconds(1.1f);
        EXPECT_TRUE(logs.Contains(c.line)) << logs.Dump();
        ASSERT_FALSE(loads.empty());
        EXPECT_EQ(loads.back(), c.destination);
        // Empties the world so that nothing of this row, its controller above all, lives on into
        // the next.
        world.Clear();
    }
}

TEST_F(LevelRuntimeTest, BuilderReportsAMissingOrMismatchedDefinition) {
    // A bare builder without object or scene is enough, since the check needs only the linked
    // definition and the scene name passed in. A missing definition is reported before names are
    // compared, and an empty string means no problem.
    LevelBuilder builder;
    EXPECT_EQ(builder.AuthoringProblem("Level01"),
              "Link a Level Definition or create a new one (Assets/Core/Data/Levels?)");
    builder.levelDef.Set(Def("Level02"));
    EXPECT_EQ(builder.AuthoringProblem("Level01"),
              "Level Definition levelId 'Level02' does not match current Level Scene name 'Level01'");
    builder.levelDef.Set(Def("Level01"));
    EXPECT_EQ(builder.AuthoringProblem("Level01"), "");

    // Starts before the load because the warning comes during it; no frame is ticked here.
    LogCapture logs;
    // The scene is named Level03 but links Level02, the same mismatch as above, now reported by
    // the builder inside a loaded scene.
    WriteLevelScene("Level03", "data/levels/Level02");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level03"));
    EXPECT_TRUE(logs.Contains(LogLevel::Warning,
                              "Level Definition levelId 'Level02' does not match current Level Scene name 'Level03'"));
}

} // namespace

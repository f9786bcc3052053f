// The home screen: which buttons it offers for the stored progress, where they lead, the reset
// dialog, the back button and the logo's tap toy.
#include "Home/Home.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/UI/Image.h"
#include "FrontendFixture.h"
#include "Home/Background.h"
#include "Home/Logo.h"
#include "Home/ProgressResetDialog.h"
#include "Orbelin/Network/RestAPI.h"
#include "ZelmLib/Core/EventSO.h"
#include "ZelmLib/Motion/Rotate.h"
#include "ZelmLib/Music/Music.h"

using namespace frontend_test;

namespace {

// Keys and values are parallel arrays: Level01 goes with 3 and LeafStorm with 1. These two entries
// are the count of 2 that later checks expect.
constexpr const char* kProgress =
    R"({"levelStates":{"keys":["Level01","LeafStorm"],"values":[3,1]},"intermezzoStates":{"keys":[],"values":[]}})";

class HomeScreen : public FrontendTest {
protected:
    // Asks for the state in the hierarchy, so a set that is on under a parent that is off counts
    // as hidden.
    bool NewSetShown() { return Object("ContentsetNew")->ActiveInHierarchy(); }
    bool ContinueSetShown() { return Object("ContentsetNewAndConti")->ActiveInHierarchy(); }
    ::Home::ProgressResetDialog* Dialog() { return Find<::Home::ProgressResetDialog>("ProgressResetDialog"); }
};

} // namespace

// Runs the same opening for four kinds of stored text and compares the buttons, the fade, the
// music and the files left beside the store. Broken text must lead to the same screen as no
// progress, with one kept copy as the only difference.
TEST_F(HomeScreen, OffersTheButtonsTheStoredProgressAllows) {
    struct Case {
        const char* what;
        const char* stored; // null: nothing stored
        bool continueSet;
        int keptCopies;
    } cases[] = {
        {"no progress", nullptr, false, 0},
        {"progress", kProgress, true, 0},
        {"unreadable record", R"({"levelStates":{"keys":["Level01"],"values":[3,1]}})", false, 1},
        {"text that is not JSON", "\x01garbage{", false, 1},
    };
    // The third record is proper JSON, but it has two values for one key, and it is expected to be
    // refused just like text that is no JSON at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameState::Reset();
        GameController::ResetForTests();
        // Removes the copies kept by the case before, which KeptCopies would count again. The
        // store is then reset and reopened on the emptied directory.
        std::filesystem::remove_all(prefsDir);
        Engine::PreferenceStore::ResetForTests();
        Engine::PreferenceStore::Open(prefsDir.string());
        if (c.stored) Store(c.stored);
        Open("Home");
        EXPECT_EQ(NewSetShown(), !c.continueSet);
        EXPECT_EQ(ContinueSetShown(), c.continueSet);
        EXPECT_FALSE(Dialog()->gameObject().ActiveSelf());
        // The screen comes up the same for a broken record: its tune and its fade-in from the jingle's white.
        auto* music = ZelmLib::Music::Music::Instance();
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->CurrentTrack(), ZelmLib::Music::MusicTrack::Koleda6);
        ASSERT_NE(Fader(), nullptr);
        EXPECT_TRUE(Fader()->Ongoing());
        // Open says by default that the game came from "Startup", and that is the arrival that
        // fades from white. The test that arrives from Level01 expects a dark overlay instead.
        Engine::Color overlay = Fader()->GetOverlay().GetColor();
        EXPECT_GT(overlay.r, 0.9f) << "from white after the start-up";
        // 72 frames, enough for the fade-in to end. The copies and the stored text are checked
        // after it, so a late write would show too.
        Seconds(1.2f);
        EXPECT_FALSE(Fader()->Ongoing());
        EXPECT_EQ(KeptCopies(), c.keptCopies);
        if (c.stored) {
            EXPECT_EQ(Stored(), c.stored) << "reading never rewrites the record";
        }
        EXPECT_TRUE(Requested().empty());
    }
}

TEST_F(HomeScreen, AnUnreadableRecordIsKeptAsideOnceAndTheFirstSaveReplacesIt) {
    // Each key has its value here, but Level01 is listed twice, and that alone makes the record
    // unreadable.
    const std::string garbage = R"({"levelStates":{"keys":["Level01","Level01"],"values":[3,3]}})";
    Store(garbage);
    for (int start = 0; start < 3; ++start) {
        // Clears what the controller remembers of the run, so each of the three passes counts as a
        // new start.
        GameController::ResetForTests();
        Open("Home");
        EXPECT_TRUE(NewSetShown());
    }
    EXPECT_EQ(KeptCopies(), 1) << "the same text read at every start is kept once";
    // Opened as binary so that no line-end conversion can hide a difference; the copy has to match
    // the text exactly.
    std::ifstream in(prefsDir / "saved_state.unreadable.json", std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), garbage);

    // A different unreadable text is a different record: kept beside the first.
    Store("not json at all");
    Open("Home");
    EXPECT_EQ(KeptCopies(), 2);

    // The first save writes real progress over the record; the copies stay.
    GameController::SaveGameState();
    // The expected text is built with the controller's own formatting setting, since the
    // comparison is on the whole string.
    EXPECT_EQ(Stored(), GameState::ToJson(GameController::PrettyPrintProgress()));
    // Memory is emptied first, then the saved text goes through the same parser, which shows that
    // the new record is readable.
    GameState::Reset();
    EXPECT_TRUE(GameState::OverwriteWithJsonData(Stored()));
    EXPECT_EQ(KeptCopies(), 2);
}

// The unreadable text is a tripwire: had Home read it, the new-game set would show and a copy
// would be kept. Neither may happen when a finished level is known.
TEST_F(HomeScreen, ReturningFromAFinishedLevelShowsContinueWithoutReadingStorage) {
    Store("garbage that would give the new-game set");
    LevelSO level;
    level.levelId = "Level01";
    // The controller holds the address of a local object, so it is set back to null before the
    // test ends.
    GameController::LastFinishedLevel = &level;
    Open("Home", "Level01");
    EXPECT_TRUE(ContinueSetShown());
    EXPECT_FALSE(NewSetShown());
    EXPECT_EQ(KeptCopies(), 0) << "storage was not read";
    EXPECT_LT(Fader()->GetOverlay().GetColor().r, 0.1f) << "fades in from the fader's own colour, not white";
    GameController::LastFinishedLevel = nullptr;
}

TEST_F(HomeScreen, PlayStartsTheIntroContinueOpensTheMapEachOnce) {
    struct Case {
        const char* stored;
        const char* button;
        const char* destination;
    } cases[] = {{nullptr, "PlayButton", "Intro"}, {kProgress, "ContinueButton", "LevelSelect"}};
    // The case without progress has to come first: it stores nothing and relies on the empty store
    // from SetUp.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        GameState::Reset();
        if (c.stored) Store(c.stored);
        Open("Home");
        Seconds(1.2f);
        loads.clear();
        // Clearing loads covers the scenes that loaded; the new capture drops the refusals logged
        // so far. Requested needs both to start from nothing.
        log = std::make_unique<Engine::LogCapture>();
        std::string before = Stored();
        auto* backdrop = Object("Backdrop");
        auto* sun = Find<ZelmLib::Motion::Rotate>("Sun");
        ASSERT_NE(sun, nullptr);
        // Read before the press, as the spin is compared with its own resting speed. Absolute
        // values are used below because the sun may turn either way.
        float spin = sun->rotationVector.z;
        Press(c.button);
        Press(c.button); // a second tap during the fade-out is ignored
        // 45 frames, in the middle of the fade-out: the motion can be seen but no scene has been
        // asked for yet.
        Seconds(0.75f);
        EXPECT_GT(backdrop->transform().LocalScale().x, 1.05f) << "the backdrop dives in";
        EXPECT_GT(std::abs(sun->rotationVector.z), std::abs(spin) * 1.5f) << "the sun spins up";
        EXPECT_TRUE(Requested().empty()) << "the scene changes after the fade-out";
        Seconds(1.0f);
        // Comparing the whole list also proves that two presses led to a single load. A
        // destination that is not in the build still appears, through its logged refusal.
        EXPECT_EQ(Requested(), std::vector<std::string>{c.destination});
        EXPECT_EQ(Stored(), before) << "leaving the home screen does not touch the stored progress";
    }
}

TEST_F(HomeScreen, ResetDialogCancelClosesConfirmClearsOnlyProgressAndStartsANewGame) {
    Store(kProgress);
    // A key that has nothing to do with progress, to show later that confirming removes the saved
    // record and not the whole store.
    ASSERT_TRUE(Engine::PreferenceStore::SetString("user", "someone"));
    Open("Home");
    Seconds(1.2f);
    ASSERT_TRUE(ContinueSetShown());

    // Cancel: closes, nothing changes.
    auto* dim = Find<Engine::Image>("DialogOverlay");
    ASSERT_NE(dim, nullptr);
    EXPECT_FALSE(dim->Enabled()) << "the dimming waits for the dialog";
    Press("PlayAgainButton");
    ASSERT_TRUE(Dialog()->Opened());
    EXPECT_TRUE(Dialog()->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(dim->Enabled());
    EXPECT_LT(dim->Color().a, 0.1f) << "fades in from clear";
    Seconds(0.3f);
    EXPECT_NEAR(dim->Color().a, 0.55f, 0.01f);
    Press("PlayButton"); // behind the dialog: ignored while it is open
    Press("ContinueButton");
    Press("CancelButton");
    EXPECT_FALSE(Dialog()->Opened());
    EXPECT_FALSE(Dialog()->gameObject().ActiveSelf());
    Seconds(0.3f);
    EXPECT_FALSE(dim->Enabled()) << "faded out and switched off";
    // Longer than the 1.75 s in which a press on Play or Continue leads to its scene, so a press
    // that was only delayed would be caught here.
    Seconds(2.f);
    EXPECT_TRUE(Requested().empty());
    EXPECT_EQ(Stored(), kProgress);
    EXPECT_EQ(GameState::LevelStates().Count(), 2u);

    // The back button closes the dialog first and does not leave the app.
    Press("PlayAgainButton");
    ASSERT_TRUE(Dialog()->Opened());
    // The dialog takes the press, so no request to go to the background may be counted.
    BackButton();
    EXPECT_FALSE(Dialog()->Opened());
    EXPECT_EQ(platform->backgroundRequests, 0);
    EXPECT_EQ(Stored(), kProgress);

    // Confirm: the run's progress, the stored record and the state tables go; the other keys stay.
    LevelSO played;
    // Stands in for a level played in this run. Its address goes into two controller fields, and
    // confirming has to clear both, or the new game would start with the old run's level.
    played.levelId = "Level01";
    GameController::LastLoadedLevel = &played;
    GameController::LevelMadeAccessible = &played;
    GameController::LastLoadedLevelStateChanged = true;
    Press("PlayAgainButton");
    Press("ConfirmButton");
    EXPECT_TRUE(Dialog()->Opened()) << "stays up while the screen fades out";
    // No frame has run since the press, so the progress must be gone at once and not after the
    // fade-out.
    EXPECT_FALSE(Engine::PreferenceStore::HasKey("saved_state"));
    EXPECT_EQ(Engine::PreferenceStore::GetString("user"), "someone");
    EXPECT_EQ(GameState::LevelStates().Count(), 0u);
    EXPECT_EQ(GameState::IntermezzoStates().Count(), 0u);
    EXPECT_EQ(GameController::LastLoadedLevel, nullptr);
    EXPECT_EQ(GameController::LevelMadeAccessible, nullptr);
    EXPECT_FALSE(GameController::LastLoadedLevelStateChanged);
    // A second tap during the fade-out; the list below must still hold one "Intro".
    Press("ConfirmButton");
    Seconds(2.f);
    EXPECT_EQ(Requested(), std::vector<std::string>{"Intro"});
}

TEST_F(HomeScreen, BackButtonSendsTheAppToTheBackgroundUnlessAFadeRuns) {
    Open("Home");
    // Open ran one frame and this runs two more, so the press falls well inside the fade-in.
    BackButton(); // the fade-in still runs
    EXPECT_EQ(platform->backgroundRequests, 0);
    Seconds(1.2f);
    BackButton();
    EXPECT_EQ(platform->backgroundRequests, 1);
    EXPECT_TRUE(Requested().empty());
}

TEST_F(HomeScreen, LoginHintOnlyOnDesktopBuilds) {
    for (bool mobile : {false, true}) {
        SCOPED_TRACE(mobile ? "mobile" : "desktop");
        // Set before the scene opens, since the hint's state is checked right after the first
        // frame.
        PlayerApp::SetPlatformFlagsForTests(mobile, false, !mobile);
        Open("Home");
        EXPECT_EQ(Object("LoginClaim")->ActiveSelf(), !mobile);
    }
    // Puts the desktop values back, so that the mobile setting from the last pass does not stay
    // behind.
    PlayerApp::SetPlatformFlagsForTests(false, false, true);
}

// The options overlay stays over the home screen: a login or logout made there shows at once.
TEST_F(HomeScreen, LoginHintFollowsTheSignedInUserWhileTheScreenIsUp) {
    Orbelin::Network::RestAPI::UserLogged = false;
    Open("Home");
    Seconds(0.1f);
    EXPECT_TRUE(Object("LoginClaim")->ActiveSelf());
    Orbelin::Network::RestAPI::UserLogged = true;
    Seconds(0.1f);
    EXPECT_FALSE(Object("LoginClaim")->ActiveSelf()) << "signed in: no invitation to log in";
    // Signs out again, which tests the way back and also leaves the static flag as the test set it
    // at the start.
    Orbelin::Network::RestAPI::UserLogged = false;
    Seconds(0.1f);
    EXPECT_TRUE(Object("LoginClaim")->ActiveSelf()) << "logged out: the hint is back";
}

TEST_F(HomeScreen, LogoGrowsWobblesFromTheFifthTapPopsOnTheTenthAndComesBack) {
    Open("Home");
    Seconds(1.2f);
    auto* logo = Find<::Home::Logo>("Logo");
    ASSERT_NE(logo, nullptr);
    auto* image = logo->image.Get();
    // Kept as a plain pointer because it is compared with the image's material at every tap and
    // read once more after the world is cleared.
    Engine::Material* displace = logo->spriteDisplaceMaterial.Get();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(displace, nullptr);
    auto scale = [&] { return logo->transform().LocalScale().x; };

    for (int tap = 1; tap <= 9; ++tap) {
        SCOPED_TRACE(tap);
        float before = scale();
        logo->OnTap();
        // The full strength for this tap: tap 5 gives 1/5 of 0.001, which is 0.0002, and tap 9
        // gives 0.001. For taps 1 to 4 the result is zero or negative and is not used.
        float target = (tap - 4) / 5.f * 0.001f;
        // 15 frames. At tap 5 the strength should be near 0.0001 by now, and the limits allow
        // 0.00006 to 0.00014.
        Seconds(0.25f);
        if (tap >= 5) {
            // Half way through its half-second ramp from zero.
            float mid = displace->GetFloat("_EffectAmount");
            EXPECT_GT(mid, 0.3f * target);
            EXPECT_LT(mid, 0.7f * target);
        }
        // Brings the wait to 0.6 s, past the end of the ramp, so the settled values can be checked
        // closely and the next tap starts from rest.
        Seconds(0.35f);
        EXPECT_EQ(logo->Counter(), tap);
        EXPECT_NEAR(scale(), before + 0.05f, 1e-3f) << "each tap grows it a step";
        if (tap < 5) {
            EXPECT_NE(image->GetMaterial(), displace) << "no wobble before the fifth tap";
        } else {
            EXPECT_EQ(image->GetMaterial(), displace);
            EXPECT_NEAR(displace->GetFloat("_EffectAmount"), target, 1e-6f) << "the wobble grows with every tap";
        }
    }

    logo->OnTap(); // the tenth
    // Checked with no frame in between: the pop happens within the tap itself.
    EXPECT_EQ(logo->GetState(), ::Home::Logo::State::Respawning);
    EXPECT_FALSE(image->Enabled()) << "popped";
    EXPECT_EQ(logo->Counter(), 0);
    Seconds(1.f);
    logo->OnTap(); // ignored while it is away
    EXPECT_EQ(logo->Counter(), 0);
    // 2.5 s after the pop in all, by which time the logo must be back at its plain size and
    // material.
    Seconds(1.5f);
    EXPECT_EQ(logo->GetState(), ::Home::Logo::State::Idle);
    EXPECT_TRUE(image->Enabled());
    EXPECT_NE(image->GetMaterial(), displace);
    EXPECT_NEAR(scale(), 1.f, 1e-3f);
    logo->OnTap();
    EXPECT_EQ(logo->Counter(), 1) << "the next tap is the first again";

    // Leaving the screen puts the shared material back at full strength.
    world.Clear();
    EXPECT_FLOAT_EQ(displace->GetFloat("_EffectAmount"), 0.001f);
}

TEST_F(HomeScreen, LeavingALevelByItsBackButtonMakesHomeReadStorageAgain) {
    // Progress stored elsewhere meanwhile (say by another run): only a level's end makes memory newer.
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Level01"));
    loads.clear();
    Seconds(1.5f);
    // Raising the channel stands in for a click on the level's back button.
    auto* back = Engine::AssetDatabase::Get().Load<ZelmLib::Core::EventSO>("data/channels/dashboardBackButtonClicked");
    ASSERT_NE(back, nullptr);
    back->Raise();
    Seconds(1.5f);
    EXPECT_EQ(GameController::LastFinishedLevel, nullptr);
    EXPECT_EQ(Requested(), std::vector<std::string>{"LevelSelect"});
    // Stored only after the level was left, so the two entries can't already be in memory; Home
    // has to fetch them.
    Store(kProgress);
    Open("Home", "LevelSelect");
    EXPECT_TRUE(ContinueSetShown()) << "the stored record was read";
    EXPECT_EQ(GameState::LevelStates().Count(), 2u);
}

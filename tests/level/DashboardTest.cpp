/*
 * Drives a dashboard made from its template by feeding captures to a pit, then checks what the
 * player would see, hear and feel: counter text and color, badge, glows, fanfares and vibrations.
 * Every test calls Build first, because the helpers search below the dashboard it stores. Captures
 * go in through the pit, and their effect is read back from the dashboard's parts, the effects
 * source and the global vibration counter. Some effects show at once and others need simulated
 * time, so the order of captures, checks and waits matters.
 */
#include "Game/Dashboard/Dashboard.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Game/Dashboard/DashboardCounter.h"
#include "Game/Dashboard/DashboardGlow.h"
#include "Game/Dashboard/DashboardIndicator.h"
#include "Game/Pit/Pit.h"
#include "Game/Player/DeviceVibration.h"
#include "LevelFixture.h"
#include "ZelmLib/CommonSound/CommonSound.h"
#include "ZelmLib/Core/EventSO.h"
#include "ZelmLib/ScreenFader/ScreenFader.h"
#include "ZelmLib/ScreenFader/ScreenFaderManager.h"
#include <deque>

using namespace level_test;
using ZelmLib::Core::EventSO;
using Level = Dashboard::ProgressLevel;

namespace {

/// The game's dashboard template over a level of n leaves, with a pit counting fake captures and a
/// common-sound player whose effects channel shows the fanfares.
class DashboardTest : public LevelTest {
protected:
    // The vibration counter is global and outlives a single test, so it is reset here. The null
    // backend is chosen before the audio source is created.
    void SetUp() override {
        LevelTest::SetUp();
        AudioEngine::Get().UseNullBackend(32);
        DeviceVibration::Reset();
        GameObject* sound = world.CreateObject("CommonSound");
        fx = sound->AddComponent<AudioSource>();
        fx->SetPlayOnAwake(false);
        auto* common = sound->AddComponent<ZelmLib::CommonSound::CommonSound>();
        // Effects and voice share one source, so a clip played on either channel shows up in the
        // same one-shot count.
        common->audioSourceFX = fx;
        common->audioSourceVO = fx;
    }
    void TearDown() override {
        // Only the back button test registers this action, and its lambda refers to a local
        // variable. Removing it here also covers the case where a failed ASSERT leaves that test
        // early.
        Clicked()->UnregisterAction(this, "count");
        LevelTest::TearDown();
    }
    static EventSO* Clicked() { return AssetDatabase::Get().Load<EventSO>("data/channels/dashboardBackButtonClicked"); }

    // The leaves enter the runtime set before the pit and the dashboard exist, so the total is
    // already there when the dashboard runs its first frame.
    void Build(int leafCount) {
        // The set keeps pointers to the elements of this vector. It gets its full size before the
        // first address is taken, and must not be resized while the set is in use.
        leaves = std::vector<Leaf>(static_cast<size_t>(leafCount));
        for (auto& l : leaves) Leaves()->Add(&l);
        GameObject* p = world.CreateObject("Pit");
        pit = p->AddComponent<Pit>();
        pit->leavesRuntimeSet = Leaves();
        pit->leafCollected = AssetDatabase::Get().Load<EventSO>("data/channels/leafCollected");
        GameObject* go = SceneLoader::Instantiate("templates/Game/Dashboard");
        ASSERT_NE(go, nullptr);
        dash = go->GetComponent<Dashboard>();
        ASSERT_NE(dash, nullptr);
        Frames(1);
    }
    // Searches breadth first from the dashboard's root, so the shallowest object wins if a name
    // occurs twice. An unknown name gives null, which the helpers below do not expect: the names
    // they pass must exist in the template.
    Transform* Find(const std::string& name) {
        std::deque<Transform*> open{&dash->transform()};
        while (!open.empty()) {
            Transform* t = open.front();
            open.pop_front();
            if (t->gameObject().Name() == name) return t;
            for (Transform* c : t->Children()) open.push_back(c);
        }
        return nullptr;
    }
    Text* CounterText() { return Find("Counter")->gameObject().GetComponent<Text>(); }
    std::string Badge() {
        Sprite* s = Find("LeafBadge")->gameObject().GetComponent<Image>()->GetSprite();
        // An image without a sprite reads as an empty name, so a comparison fails with a message
        // instead of dereferencing null.
        return s ? s->Name() : "";
    }
    bool GlowOn(const char* name) { return Find(name)->gameObject().GetComponent<Image>()->Enabled(); }

    std::vector<Leaf> leaves;
    Pit* pit = nullptr;
    Dashboard* dash = nullptr;
    AudioSource* fx = nullptr;
};

} // namespace

TEST_F(DashboardTest, TemplateLoadsAndShowsTheStartOfTheLevel) {
    // Capturing starts before Build so that warnings from loading the template count too.
    LogCapture logs;
    Build(12);
    Frames(2);
    EXPECT_EQ(logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error), 0) << logs.Dump();
    EXPECT_EQ(CounterText()->GetText(), "0 / 12");
    EXPECT_EQ(CounterText()->Color(), dash->counter->colorA);
    EXPECT_EQ(Badge(), "badge_a");
    EXPECT_FALSE(GlowOn("GlowB"));
    EXPECT_FALSE(GlowOn("GlowC"));
    EXPECT_EQ(dash->PreviousLeafProgressLevel(), Level::Unset) << "the first frame does not count as a leaf";
    EXPECT_EQ(fx->OneShotsPlaying(), 0);
}

// Twelve leaves, threshold 9: A up to 8, B from the 9th (first fanfare), C at the 12th (second).
TEST_F(DashboardTest, TwelveLeavesGoThroughTheThreeLevelsWithTwoFanfares) {
    Build(12);
    DashboardCounter* counter = dash->counter.Get();
    AudioSource* tick = Find("LeafTick")->gameObject().GetComponent<AudioSource>();
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE("leaf " + std::to_string(k));
        // Counts are compared before and after each leaf because earlier fanfares may still be
        // playing: leaf 12 comes only 3 × 0.12 = 0.36 s after leaf 9.
        int shotsBefore = fx->OneShotsPlaying();
        int vibrationsBefore = DeviceVibration::Count();
        pit->OnCatcherLeafCapture();
        Level want = k < 9 ? Level::A : k < 12 ? Level::B : Level::C;
        bool fanfare = k == 9 || k == 12;
        EXPECT_EQ(dash->PreviousLeafProgressLevel(), want);
        EXPECT_EQ(CounterText()->GetText(), std::to_string(k) + " / 12");
        EXPECT_EQ(CounterText()->Color(), want == Level::A   ? counter->colorA
                                          : want == Level::B ? counter->colorB
                                                             : counter->colorC);
        EXPECT_EQ(Badge(), want == Level::A ? "badge_a" : want == Level::B ? "badge_b" : "badge_c");
        EXPECT_EQ(GlowOn("GlowC"), want == Level::C);
        // Glow B is not checked at level C here, since it is still shrinking then; the check after
        // the loop waits a second for it.
        if (want == Level::B) {
            EXPECT_TRUE(GlowOn("GlowB"));
        }
        EXPECT_TRUE(tick->IsPlaying()) << "every caught leaf ticks";
        EXPECT_EQ(fx->OneShotsPlaying() - shotsBefore, fanfare ? 1 : 0);
        // The sound must start within the capture call itself, while the vibration has 0.12 s to
        // follow.
        Seconds(0.12f);
        EXPECT_EQ(DeviceVibration::Count() - vibrationsBefore, fanfare ? 1 : 0);
        if (fanfare) {
            EXPECT_EQ(DeviceVibration::LastMilliseconds(), 250);
        }
    }
    Seconds(1);
    EXPECT_FALSE(GlowOn("GlowB")) << "glow B shrinks away when C comes in";
    EXPECT_NEAR(Find("GlowC")->LocalScale().x, 1, 1e-4);
}

// Two leaves: the threshold 1.5 rounds to 2, so the second leaf goes from A straight to C, which
// is no milestone: silence, but the badge and glow jump to C.
TEST_F(DashboardTest, StraightFromAToCPlaysNoFanfare) {
    Build(2);
    pit->AddFakeLeafCaptures(2);
    Seconds(1);
    EXPECT_EQ(dash->PreviousLeafProgressLevel(), Level::C);
    EXPECT_EQ(fx->OneShotsPlaying(), 0);
    EXPECT_EQ(DeviceVibration::Count(), 0);
    EXPECT_EQ(Badge(), "badge_c");
    EXPECT_TRUE(GlowOn("GlowC"));
    EXPECT_EQ(CounterText()->GetText(), "2 / 2");
}

// The milestone rule on its own: only A→B and B→C play, each its own clip, and both vibrate.
TEST_F(DashboardTest, MilestonesAreOnlyAToBAndBToC) {
    Build(4);
    auto minClip = AudioClip::Silence(1.f, 1000, "Min");
    auto completeClip = AudioClip::Silence(1.f, 1000, "Complete");
    // Each database holds just one clip, so whether a sound plays tells which of the two was asked
    // for.
    SoundDatabaseSO onlyMin, onlyComplete;
    onlyMin.collectionMinFinished = minClip.get();
    onlyComplete.collectionCompleted = completeClip.get();
    struct Case {
        Level current, previous;
        bool min, complete;
    };
    // Each case gives the current level first, then the previous one. After the two real
    // milestones come a skipped level, unchanged levels, the start from Unset and a step back.
    for (Case c : {Case{Level::B, Level::A, true, false}, Case{Level::C, Level::B, false, true},
                   Case{Level::C, Level::A, false, false}, Case{Level::B, Level::B, false, false},
                   Case{Level::C, Level::C, false, false}, Case{Level::B, Level::Unset, false, false},
                   Case{Level::A, Level::Unset, false, false}, Case{Level::A, Level::B, false, false}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.previous)) + " -> " +
                     std::to_string(static_cast<int>(c.current)));
        int vibrations = DeviceVibration::Count();
        for (auto [db, expected] : {std::pair{&onlyMin, c.min}, std::pair{&onlyComplete, c.complete}}) {
            // Clears the one-shot of the previous round; the clips last a second and would
            // otherwise be counted again.
            fx->Stop();
            dash->soundDatabase = db;
            dash->CheckProgressMilestones(c.current, c.previous);
            EXPECT_EQ(fx->OneShotsPlaying(), expected ? 1 : 0);
        }
        Seconds(0.12f);
        // The rule runs once per database, so a milestone vibrates twice, even in the round whose
        // database lacks the clip.
        EXPECT_EQ(DeviceVibration::Count() - vibrations, (c.min || c.complete) ? 2 : 0);
    }
}

// Fake captures beyond the total keep C: only the counter text and the badge pulse follow them.
TEST_F(DashboardTest, CapturesBeyondTheTotalOnlyUpdateTextAndPulse) {
    Build(4);
    pit->AddFakeLeafCaptures(4);
    Seconds(2.5f); // both fanfares are over
    Transform& badge = *Find("LeafBadge");
    // The badge has to be at rest first, so that a changed scale later can only come from the
    // fifth capture.
    ASSERT_NEAR(badge.LocalScale().x, 1, 1e-4);
    int shots = fx->OneShotsPlaying(), vibrations = DeviceVibration::Count();
    pit->OnCatcherLeafCapture();
    EXPECT_EQ(CounterText()->GetText(), "5 / 4");
    EXPECT_EQ(dash->PreviousLeafProgressLevel(), Level::C);
    Frames(3);
    // The absolute difference accepts a pulse that grows or shrinks the badge.
    EXPECT_GT(std::fabs(badge.LocalScale().x - 1), 0.01) << "the badge pulses on a new count";
    Seconds(0.5f);
    EXPECT_NEAR(badge.LocalScale().x, 1, 1e-4);
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(fx->OneShotsPlaying(), 0) << "no fanfare beyond the total";
    EXPECT_EQ(DeviceVibration::Count(), vibrations);
    EXPECT_EQ(Badge(), "badge_c");
    EXPECT_TRUE(GlowOn("GlowC"));
}

// The back button raises its channel, but not while the screen fader is running.
TEST_F(DashboardTest, BackButtonIsRefusedWhileTheFaderRuns) {
    Build(4);
    int clicks = 0;
    // Owner and name must match the ones TearDown uses to unregister.
    Clicked()->RegisterAction(this, "count", [&clicks] { ++clicks; });
    Button* back = Find("BackButton")->gameObject().GetComponent<Button>();
    ASSERT_NE(back, nullptr);
    back->Press();
    EXPECT_EQ(clicks, 1);

    auto* manager = AssetDatabase::Get().Load<ZelmLib::ScreenFader::ScreenFaderManager>("data/ScreenFaderManager");
    GameObject* faderObject = world.CreateObject("Fader");
    faderObject->AddComponent<SpriteRenderer>();
    auto* fader = faderObject->AddComponent<ZelmLib::ScreenFader::ScreenFader>();
    // The button is not handed the fader; registering it with the shared manager is the only
    // explicit link made here.
    manager->RegisterController(fader);
    fader->ResetFader();
    fader->FadeOut(0.5f, nullptr);
    ASSERT_TRUE(fader->Ongoing());
    back->Press();
    EXPECT_EQ(clicks, 1) << "refused during the fade";
    // One second outlasts the 0.5 s fade.
    Seconds(1);
    ASSERT_FALSE(fader->Ongoing());
    back->Press();
    // The count goes from 1 to 2, not 3: the press refused during the fade is dropped, not kept
    // for later.
    EXPECT_EQ(clicks, 2);
}

#include "Game/Pit/Pit.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/TextMesh.h"
#include "Game/Camera/VCamController.h"
#include "Game/Camera/VCamManager.h"
#include "Game/Pit/PitCatcher.h"
#include "Game/Pit/PitCollector.h"
#include "Game/Pit/PitCollectorAudio.h"
#include "Game/Pit/PitCompost.h"
#include "Game/Pit/PitKeloDetector.h"
#include "Game/Pit/PitStatus.h"
#include "Game/Player/DeviceVibration.h"
#include "Game/Player/Player.h"
#include "Game/Player/PlayerFall.h"
#include "Game/Player/PlayerMovement.h"
#include "LevelFixture.h"
#include "ZelmLib/Core/EventSO.h"
#include <cmath>

using namespace level_test;
using ZelmLib::Core::EventSO;

namespace {

/// The game's pit template at the origin (its mouth at ground level), with the level's leaves.
class PitTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        DeviceVibration::Reset();
        Collected()->RegisterAction(this, "count", [this] { ++raisedCollected; });
        Exit()->RegisterAction(this, "count", [this] { ++raisedExit; });
    }
    void TearDown() override {
        Collected()->UnregisterAction(this, "count");
        Exit()->UnregisterAction(this, "count");
        LevelTest::TearDown();
    }
    static EventSO* Collected() { return AssetDatabase::Get().Load<EventSO>("data/channels/leafCollected"); }
    static EventSO* Exit() { return AssetDatabase::Get().Load<EventSO>("data/channels/playerTriggeredExit"); }

    /// Ground on both sides of the pit's mouth, so Kelo can stand beside it.
    void BuildPit() {
        Ground({-6.6f, -1}, {10, 2});
        Ground({6.6f, -1}, {10, 2});
        GameObject* go = SceneLoader::Instantiate("templates/Game/Pit");
        ASSERT_NE(go, nullptr);
        pit = go->GetComponent<Pit>();
        status = go->GetComponent<PitStatus>();
        compost = go->GetComponent<PitCompost>();
        ASSERT_TRUE(pit && status && compost);
    }
    /// Leaves resting on the ground well away from the pit: they count for the total only.
    void FarLeaves(int n) {
        Ground({30, -1}, {20, 2});
        for (int i = 0; i < n; ++i) SpawnLeaf({22.f + static_cast<float>(i) * 0.6f, 0.3f});
    }
    GameObject* Child(const std::string& path) {
        Transform* t = &pit->transform();
        size_t start = 0;
        while (t && start <= path.size()) {
            size_t slash = path.find('/', start);
            t = t->Find(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return t ? &t->gameObject() : nullptr;
    }
    Collider2D* Lid() { return Child("Lid")->GetComponent<Collider2D>(); }
    SpriteRenderer* Mouth() { return Child("Mouth")->GetComponent<SpriteRenderer>(); }
    std::string MouthSprite() { return Mouth()->GetSprite() ? Mouth()->GetSprite()->Name() : ""; }
    std::string Countdown() { return Child("Sign/Bubble/Countdown")->GetComponent<TextMesh>()->Text(); }

    Pit* pit = nullptr;
    PitStatus* status = nullptr;
    PitCompost* compost = nullptr;
    int raisedCollected = 0, raisedExit = 0;
};

} // namespace

TEST_F(PitTest, TemplateLoadsWithoutComplaint) {
    LogCapture logs;
    FarLeaves(2);
    BuildPit();
    Frames(3);
    EXPECT_EQ(logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error), 0) << logs.Dump();
    EXPECT_EQ(Lid()->gameObject().Layer(), LayerMask::NameToLayer("PlayerBarrier"));
    EXPECT_EQ(Child("Catcher")->Layer(), LayerMask::NameToLayer("PitCollector"))
        << "meets leaves in and out of the wind";
    EXPECT_EQ(Child("Collector")->Layer(), LayerMask::NameToLayer("PitCollector"));
    EXPECT_EQ(Child("KeloDetector")->Layer(), LayerMask::NameToLayer("PlayerSensor"));
    EXPECT_EQ(MouthSprite(), "mouth_closed");
    EXPECT_FALSE(Child("Sign/Arrow")->ActiveSelf()) << "the arrow waits for the pit to open";
}

// The pit opens on the capture that reaches count × 0.75 rounded half to even, not one earlier.
TEST_F(PitTest, OpensAtTheRoundedThreshold) {
    struct Case {
        int leaves, needed;
    };
    for (Case c : {Case{2, 2}, Case{4, 3}, Case{5, 4}, Case{6, 4}, Case{10, 8}}) {
        SCOPED_TRACE(std::to_string(c.leaves) + " leaves");
        world.Clear();
        Leaves()->Clear();
        FarLeaves(c.leaves);
        BuildPit();
        Frames(2);
        EXPECT_EQ(Pit::CollectedLeavesCount, 0) << "a new pit starts the count";
        LogCapture logs;
        pit->AddFakeLeafCaptures(c.needed - 1);
        EXPECT_FALSE(pit->Opened());
        EXPECT_TRUE(Lid()->Enabled());
        EXPECT_EQ(pit->RemainingLeavesCountToUnlock(), 1);
        pit->OnCatcherLeafCapture();
        EXPECT_TRUE(pit->Opened());
        EXPECT_TRUE(pit->Unlocked());
        EXPECT_FALSE(Lid()->Enabled()) << "the lid no longer keeps Kelo out";
        EXPECT_EQ(MouthSprite(), c.needed < c.leaves ? "mouth_open" : "mouth_completed");
        EXPECT_TRUE(logs.Contains("Pit.Open() RemainingLeavesCountToUnlock = 0")) << logs.Dump();
        EXPECT_EQ(logs.Count("Pit.Open()"), 1);
        pit->AddFakeLeafCaptures(c.leaves - c.needed);
        EXPECT_EQ(logs.Count("Pit.Open()"), 1) << "opens once";
        EXPECT_TRUE(pit->AllLeavesCollected());
        EXPECT_EQ(MouthSprite(), "mouth_completed");
        EXPECT_EQ(raisedCollected, c.leaves);
        raisedCollected = 0;
    }
}

// Leaves fall through the closed lid into the catcher, are pulled down on the wind-free layer and
// still reach the collector, which takes them over; each is counted once and then removed.
TEST_F(PitTest, LeavesFallThroughTheLidAndReachTheCollectorOutOfTheWind) {
    FarLeaves(3);
    Leaf* a = SpawnLeaf({-0.6f, 1.2f});
    Leaf* b = SpawnLeaf({0.6f, 1.6f});
    BuildPit();
    Handle<Leaf> ha(a), hb(b);
    bool sawCaught = false, sawCollected = false;
    int noWind = LayerMask::NameToLayer("LeafNoWind");
    for (int i = 0; i < 300 && (ha || hb); ++i) {
        Frames(1);
        for (Leaf* l : {ha.Get(), hb.Get()}) {
            if (!l) continue;
            if (l->CurrentState() == Leaf::State::CoughtByPitCatcher) {
                sawCaught = true;
                EXPECT_EQ(l->gameObject().Layer(), noWind);
            }
            if (l->CurrentState() == Leaf::State::CollectedByPitCollector) {
                sawCollected = true;
                EXPECT_EQ(l->gameObject().Layer(), noWind) << "the collector hears the wind-free layer";
                EXPECT_NEAR(l->Dynamics()->AnchoringDestination().y, Child("CollectorAnchor")->transform().Position().y,
                            1e-4);
            }
        }
    }
    EXPECT_TRUE(sawCaught);
    EXPECT_TRUE(sawCollected);
    EXPECT_FALSE(ha) << "caught leaves are removed after their lifetime";
    EXPECT_FALSE(hb);
    EXPECT_EQ(Pit::CollectedLeavesCount, 2);
    EXPECT_EQ(raisedCollected, 2);
    EXPECT_EQ(Leaves()->Count(), 5) << "the set keeps caught leaves, so the total stays";
    EXPECT_FALSE(pit->Opened()) << "2 of 5 is below the threshold of 4";
}

// A leaf is counted once, whatever happens after it was caught.
TEST_F(PitTest, ALeafIsNeverCountedTwice) {
    FarLeaves(3);
    // A leaf with a second collider: both enter the mouth in the same step.
    Leaf* twoShapes = SpawnLeaf({-0.7f, 0.05f});
    GameObject* extra = world.CreateObject("ExtraShape", &twoShapes->transform());
    extra->SetTag("Leaf");
    extra->SetLayer(LayerMask::NameToLayer("Leaf"));
    extra->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    // A leaf that was taken over by the collector and is put back into the wind inside the mouth.
    Leaf* back = SpawnLeaf({0.7f, 0.05f});
    BuildPit();
    Frames(2);
    EXPECT_EQ(Pit::CollectedLeavesCount, 2);
    EXPECT_EQ(twoShapes->CurrentState(), Leaf::State::CoughtByPitCatcher);

    back->CollectedByPitCollector({0.7f, 0.05f, 0}, 10);
    back->Dynamics()->ReturnIntoWindSimulation();
    back->Dynamics()->MoveTo({0.7f, 0.05f, 0});
    Frames(3);
    EXPECT_EQ(Pit::CollectedLeavesCount, 2) << "a caught or collected leaf coming back in is not counted again";
    EXPECT_EQ(raisedCollected, 2);

    // Burning and frozen leaves are still caught. (A frozen leaf is kinematic and makes no contact
    // with the static mouth, so its entry is handed to the catcher directly.)
    Leaf* frozen = SpawnLeaf({0, 3});
    Leaf* burning = SpawnLeaf({1, 3});
    Frames(1);
    burning->BurnAndRespawn(0);
    burning->Dynamics()->MoveTo({0.3f, 0.05f, 0});
    Frames(2);
    EXPECT_EQ(burning->CurrentState(), Leaf::State::CoughtByPitCatcher);
    frozen->Freeze(5);
    Child("Catcher")->GetComponent<PitCatcher>()->OnTriggerBegin(*frozen->gameObject().GetComponent<Collider2D>());
    EXPECT_EQ(frozen->CurrentState(), Leaf::State::CoughtByPitCatcher);
    EXPECT_EQ(Pit::CollectedLeavesCount, 4);
}

// A leaf burning for more than 0.1 s is out of the wind, and one that was frozen thaws where it hung:
// either, dropping into the mouth, is caught like any other, and once only, though the burn later
// puts the leaf back into the wind and a thaw sets its state back to Default.
TEST_F(PitTest, BurningAndThawedLeavesDroppingIntoTheMouthAreCaughtOnce) {
    FarLeaves(3);
    BuildPit();
    struct Case {
        const char* what;
        void (*start)(Leaf*);
    };
    const Case cases[] = {
        {"in the wind", [](Leaf*) {}},
        {"burning", [](Leaf* l) { l->BurnAndRespawn(0); }},
        {"frozen, thawing", [](Leaf* l) { l->Freeze(0.3f); }},
        {"burning while frozen, thawing",
         [](Leaf* l) {
             l->Freeze(0.3f);
             l->BurnAndRespawn(0);
         }},
    };
    std::vector<Handle<Leaf>> leaves;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Over the mouth, 0.27 above the catcher: the burning one is out of the wind before it enters.
        Leaf* leaf = SpawnLeaf({-1.05f + 0.7f * static_cast<float>(i), 0.7f});
        leaves.emplace_back(leaf);
    }
    Frames(1);
    for (size_t i = 0; i < std::size(cases); ++i) cases[i].start(leaves[i].Get());
    std::vector<bool> caught(std::size(cases), false);
    // Within 0.9 s: before the burn's respawn (1.1 s) could drop the leaf in a second time.
    for (int f = 0; f < 45; ++f) {
        Frames(1);
        for (size_t i = 0; i < std::size(cases); ++i)
            if (leaves[i] && leaves[i]->CurrentState() == Leaf::State::CoughtByPitCatcher) caught[i] = true;
    }
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_TRUE(caught[i]) << cases[i].what;
    EXPECT_EQ(Pit::CollectedLeavesCount, 4);
    Seconds(2);
    EXPECT_EQ(Pit::CollectedLeavesCount, 4) << "none counted again";
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_FALSE(leaves[i]) << cases[i].what << " is destroyed";
}

// A caught leaf set back to Default inside the mouth (a thaw that was pending, a burn's respawn) and
// coming in again is not counted twice.
TEST_F(PitTest, ALeafTheCatcherTookIsNotCountedAgainWhateverItsStateBecomes) {
    FarLeaves(3);
    Leaf* leaf = SpawnLeaf({0, 0.05f});
    BuildPit();
    Frames(2);
    ASSERT_EQ(leaf->CurrentState(), Leaf::State::CoughtByPitCatcher);
    leaf->Defrost(); // state Default again, still in the mouth and out of the wind
    leaf->Dynamics()->ResetAnchoring();
    leaf->Dynamics()->MoveTo({0, 1.5f, 0});
    Frames(2);
    leaf->Dynamics()->MoveTo({0, 0.05f, 0});
    Frames(2);
    EXPECT_EQ(Pit::CollectedLeavesCount, 1);
    EXPECT_EQ(raisedCollected, 1);
}

// A leaf that never passed the catcher is left alone by the collector.
TEST_F(PitTest, CollectorIgnoresLeavesTheCatcherDidNotTake) {
    FarLeaves(2);
    Leaf* stray = SpawnLeaf({0, -1.2f});
    BuildPit();
    Frames(10);
    EXPECT_EQ(stray->CurrentState(), Leaf::State::Default);
    EXPECT_FALSE(stray->Dynamics()->Anchoring());
    EXPECT_EQ(Pit::CollectedLeavesCount, 0);
}

// Closed: Kelo stands on the lid and the exit never fires. Open: he drops onto the detector, which
// fires once, stops the camera following him, hands him to the fall and flushes the compost.
TEST_F(PitTest, KeloIsKeptOutUntilTheLidOpensThenExitsOnce) {
    FarLeaves(4);
    BuildPit();
    auto* vcamManager = AssetDatabase::Get().Load<VCamManager>("data/VCamManager");
    ASSERT_NE(vcamManager, nullptr);
    GameObject* cam = world.CreateObject("VCam");
    auto* vcam = cam->AddComponent<VirtualCamera>();
    auto* controller = cam->AddComponent<VCamController>();
    controller->vCam = vcam;
    vcamManager->RegisterController(controller);

    GameObject* kelo = Spawn("templates/Game/Kelo", {0, 0.5f, 0});
    ASSERT_NE(kelo, nullptr);
    vcam->SetFollow(&kelo->transform());
    Player* player = kelo->GetComponent<Player>();
    ASSERT_NE(player, nullptr);

    Seconds(1.5f);
    auto feet = [kelo] {
        Vec2 min, max;
        kelo->GetComponent<Collider2D>()->Bounds(min, max);
        return min.y;
    };
    EXPECT_NEAR(feet(), 0, 0.05) << "Kelo stands on the closed lid";
    EXPECT_EQ(raisedExit, 0);
    EXPECT_TRUE(player->Movement()->Enabled());

    LogCapture logs;
    pit->AddFakeLeafCaptures(3); // threshold of 4 leaves
    ASSERT_TRUE(pit->Opened());
    Seconds(1.0f);
    EXPECT_EQ(raisedExit, 1);
    EXPECT_LT(feet(), -0.6f) << "he dropped onto the detector below the lid";
    EXPECT_TRUE(logs.Contains("Player has entered the Pit and so exiting the Level.")) << logs.Dump();
    EXPECT_EQ(vcam->Follow(), nullptr) << "the camera stays where it is";
    EXPECT_FALSE(player->Movement()->Enabled());
    EXPECT_TRUE(player->Fall()->Enabled());
    EXPECT_FALSE(Child("KeloDetector")->GetComponent<Collider2D>()->Enabled());
    EXPECT_TRUE(compost->Flushed());
    EXPECT_EQ(logs.Count("PitCompost.Flush()"), 1);
    EXPECT_EQ(DeviceVibration::LastMilliseconds(), 500);

    Exit()->Raise(); // a second exit raise (another listener) flushes nothing more
    EXPECT_EQ(logs.Count("PitCompost.Flush()"), 1);
    vcamManager->SetController(nullptr);
}

// Walking into the open pit with Right held: disabling his movement makes the input system send a
// last (0, 0), which must not switch the blower off; the flag then outlives the level.
TEST_F(PitTest, WalkingIntoTheOpenPitWhileBlowingLeavesTheBlowerOn) {
    InputSystem::Reset();
    FarLeaves(4);
    BuildPit();
    pit->AddFakeLeafCaptures(3);
    ASSERT_TRUE(pit->Opened());
    GameObject* kelo = Spawn("templates/Game/Kelo", {-3.5f, 0.2f, 0});
    PlayerMovement* movement = kelo->GetComponent<Player>()->Movement();
    Seconds(0.5f);
    Keyboard::SetKey("Right", true);
    ASSERT_TRUE(PlayerBlower::Blowing());
    for (int i = 0; i < 150 && raisedExit == 0; ++i) Frames(1);
    ASSERT_EQ(raisedExit, 1) << "he walked into the pit";
    EXPECT_FALSE(movement->Enabled());
    EXPECT_TRUE(PlayerBlower::Blowing());
    EXPECT_EQ(movement->ControlVector(), (Vec2{1, 0})) << "the vector of the last input stays";
    Keyboard::SetKey("Right", false); // no more input reaches him
    Frames(10);
    EXPECT_TRUE(PlayerBlower::Blowing());
    world.Clear(); // the level scene is left
    EXPECT_TRUE(PlayerBlower::Blowing()) << "the next level starts with the flag set";
    InputSystem::Reset();
}

// The sign counts down, turns into arrow B when the pit opens (bubble shrinking away) and into
// arrow C once every leaf is in; it moves one step per update.
TEST_F(PitTest, SignCountsDownThenPointsIn) {
    FarLeaves(4); // threshold 3
    BuildPit();
    Frames(1);
    EXPECT_EQ(Countdown(), "3");
    pit->OnCatcherLeafCapture();
    EXPECT_EQ(Countdown(), "2");
    EXPECT_EQ(status->CurrentStatus(), PitStatus::Status::Bubble);
    pit->AddFakeLeafCaptures(2);
    EXPECT_EQ(Countdown(), "0") << "never below zero";
    EXPECT_EQ(status->CurrentStatus(), PitStatus::Status::ArrowB);
    GameObject* arrow = Child("Sign/Arrow");
    EXPECT_TRUE(arrow->ActiveSelf());
    EXPECT_TRUE(Child("Sign/Arrow/ArrowB")->GetComponent<SpriteRenderer>()->Enabled());
    EXPECT_FALSE(Child("Sign/Arrow/ArrowC")->GetComponent<SpriteRenderer>()->Enabled());
    Seconds(0.6f);
    EXPECT_FALSE(Child("Sign/Bubble")->ActiveSelf()) << "the bubble shrinks away";
    EXPECT_NEAR(arrow->transform().LocalScale().x, 1, 1e-4);

    pit->OnCatcherLeafCapture();
    EXPECT_EQ(status->CurrentStatus(), PitStatus::Status::ArrowC);
    Seconds(0.3f);
    EXPECT_LT(arrow->transform().LocalScale().x, 0.9f) << "folds before it changes look";
    EXPECT_TRUE(Child("Sign/Arrow/ArrowB")->GetComponent<SpriteRenderer>()->Enabled());
    Seconds(0.8f);
    EXPECT_FALSE(Child("Sign/Arrow/ArrowB")->GetComponent<SpriteRenderer>()->Enabled());
    EXPECT_TRUE(Child("Sign/Arrow/ArrowC")->GetComponent<SpriteRenderer>()->Enabled());
    EXPECT_NEAR(arrow->transform().LocalScale().x, 1, 1e-4);
    EXPECT_EQ(Countdown(), "0") << "arrow states leave the countdown alone";
}

// One leaf: 0.75 rounds to 1, so the single capture opens the pit and completes it at once; the sign
// still stops at arrow B because it moves one step per update.
TEST_F(PitTest, OneLeafLevelOpensAndCompletesInOneCapture) {
    FarLeaves(1);
    BuildPit();
    Frames(1);
    EXPECT_EQ(Countdown(), "1");
    pit->OnCatcherLeafCapture();
    EXPECT_TRUE(pit->Opened());
    EXPECT_EQ(MouthSprite(), "mouth_completed");
    EXPECT_EQ(status->CurrentStatus(), PitStatus::Status::ArrowB);
    Seconds(1);
    EXPECT_NEAR(Mouth()->transform().LocalScale().x, 1, 1e-4) << "the pops end on the authored scale";
}

// The fill heads for the share of leaves collected (clamped at full for fake captures beyond the
// total) and reaches it; after the flush it no longer follows the count.
TEST_F(PitTest, CompostRisesWithTheShareCollected) {
    FarLeaves(4);
    BuildPit();
    Frames(1);
    Transform& level = Child("Compost")->transform();
    float bottom = Child("CompostBottom")->transform().Position().y;
    float top = compost->TopPosition().y;
    ASSERT_GT(top, bottom);
    EXPECT_NEAR(level.Position().y, bottom, 1e-4) << "starts empty";

    pit->AddFakeLeafCaptures(2);
    EXPECT_FLOAT_EQ(compost->TotalProgress(), 0.5f);
    EXPECT_NEAR(compost->TargetLevelPosition().y, bottom + (top - bottom) * 0.5f, 1e-4);
    Seconds(8);
    EXPECT_NEAR(level.Position().y, bottom + (top - bottom) * 0.5f, 0.02);
    EXPECT_FALSE(compost->Moving());

    pit->AddFakeLeafCaptures(4);
    EXPECT_FLOAT_EQ(compost->TotalProgress(), 1.5f);
    EXPECT_NEAR(compost->TargetLevelPosition().y, top, 1e-4) << "never above full";
    Seconds(8);
    EXPECT_NEAR(level.Position().y, top, 0.02);

    compost->Flush();
    Seconds(1);
    EXPECT_NEAR(level.Position().y, Child("CompostFlush")->transform().Position().y, 1e-3);
    EXPECT_NEAR(level.LocalScale().y, 1.75f, 1e-4);
    pit->OnCatcherLeafCapture();
    Seconds(1);
    EXPECT_NEAR(level.Position().y, Child("CompostFlush")->transform().Position().y, 1e-3) << "flushed stays down";
}

// Plops are rate-limited: while one is in its first 0.2 s no other starts; the next is never the
// same clip twice in a row.
TEST_F(PitTest, CollectorPlopWaitsForTheMinimumPeriod) {
    AudioEngine::Get().UseNullBackend(32);
    FarLeaves(2);
    BuildPit();
    Frames(1);
    auto* audio = Child("Collector")->GetComponent<PitCollectorAudio>();
    AudioSource* src = audio->audioSource.Get();
    ASSERT_TRUE(audio && src);
    ASSERT_EQ(audio->leafCollectedSet.Count(), 4);
    audio->PlayAttempt();
    AudioClip* first = src->Clip();
    ASSERT_NE(first, nullptr);
    Frames(5); // 0.1 s
    audio->PlayAttempt();
    EXPECT_EQ(src->Clip(), first) << "too soon: the plop plays on";
    EXPECT_GT(src->PlaybackTime(), 0.05f);
    Frames(6); // 0.22 s: our plops are shorter than the period, so this one has ended
    audio->PlayAttempt();
    EXPECT_NE(src->Clip(), first) << "a different plop";
    EXPECT_LT(src->PlaybackTime(), 0.05f) << "restarted";
}

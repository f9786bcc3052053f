/*
 * Runs small motion components through simulated time and compares the pose, sprite or camera size
 * they leave behind. A test makes an object, adds the component, sets its public fields and then
 * advances the world with Frames or Seconds before reading the result. Some components act as soon
 * as they are added, so what they read at that moment must be in place first, and running ones are
 * paused or stopped before they are configured. Timed checks sit slightly before and after the
 * expected moment, because time moves in whole frames.
 */
#include "Engine/Core/Mathf.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"
#include "Engine/Render/SpriteRenderer.h"
#include "LevelFixture.h"
#include "ZelmLib/Motion/AnimationCurveUtils.h"
#include "ZelmLib/Motion/BumAround.h"
#include "ZelmLib/Motion/Patrol.h"
#include "ZelmLib/Motion/PopInOnEnable.h"
#include "ZelmLib/Motion/SeamlessCircularMovement.h"
#include "ZelmLib/Motion/SpriteSwitch.h"
#include "ZelmLib/Motion/UnzoomOnNarrowViewports.h"
#include "ZelmLib/Motion/Wiggle.h"
#include <algorithm>

using namespace level_test;
using namespace ZelmLib::Motion;

namespace {
// Maps the angle to a signed one, so that swings around zero compare in order: 350 becomes -10,
// while 180 stays 180.
float ZOf(GameObject* go) {
    float z = go->transform().LocalEulerAngles().z;
    return z > 180 ? z - 360 : z;
}
} // namespace

TEST_F(LevelTest, CurvesHaveTheirKeysAndDumpThem) {
    auto rise = AnimationCurveUtils::RiseAndFall01();
    EXPECT_NEAR(rise.Evaluate(0.5f), 1.f, 1e-5f);
    EXPECT_NEAR(rise.Evaluate(0.f), 0.f, 1e-5f);
    EXPECT_NEAR(rise.Evaluate(1.f), 0.f, 1e-5f);
    auto easeInOut = AnimationCurveUtils::EaseInOut01();
    // The expected values follow the cubic 3t² − 2t³: 0.25 gives 0.15625, 0.5 gives 0.5 and 0.75
    // gives 0.84375.
    for (float t : {0.25f, 0.5f, 0.75f}) EXPECT_NEAR(easeInOut.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-5f);
    EXPECT_NEAR(AnimationCurveUtils::Pulse01().Evaluate(0.5f), 1.1f, 1e-5f);
    EXPECT_NEAR(AnimationCurveUtils::BounceOut01().Evaluate(1.f), -1.f, 1e-5f);
    // Between the two keys only the first one's out tangent (1) and the second one's in tangent
    // (0) shape the curve: it leaves at twice the average slope of 0.5 and arrives flat.
    EXPECT_EQ(AnimationCurveUtils::DumpAnimationCurveKeys(AnimationCurveUtils::EaseOut(0, 0, 2, 1)),
              "@time value inTangent/outTangent\n@0 0 in/out 0/1\n@2 1 in/out 0/1\n");
}

TEST_F(LevelTest, WiggleSwingsRestsAtTheEndsPausesAndReleasesToTheRestPose) {
    GameObject* go = Make("Flower", {0, 0});
    go->transform().SetLocalEulerAngles({0, 0, 10});
    auto* w = go->AddComponent<Wiggle>(); // creation runs at once: the swing starts from 10°
    // Halts the swing begun with the default settings, so the values below apply from
    // TriggerRotations on.
    w->Pause();
    w->waitBeforeTurn = 0.5f;
    w->speed = 2;
    w->releaseDuration = 1;
    w->TriggerRotations();
    // From mid-swing (10°) towards +5°: the first half-swing ends after 0.25 s.
    Seconds(0.24f);
    EXPECT_GT(ZOf(go), 13.f);
    Seconds(0.04f);
    EXPECT_NEAR(ZOf(go), 15.f, 0.05f);
    EXPECT_TRUE(w->Waiting());
    // Now 0.72 s after the trigger; the rest lasts from about 0.25 s to 0.75 s.
    Seconds(0.44f); // resting at the end for 0.5 s
    EXPECT_NEAR(ZOf(go), 15.f, 0.05f);
    Seconds(0.3f); // swinging back
    EXPECT_LT(ZOf(go), 14.f);
    // At 1.32 s the swing back, from about 0.75 s to 1.25 s, is over and the flower rests at 10° −
    // 5°.
    Seconds(0.3f);
    EXPECT_NEAR(ZOf(go), 5.f, 0.05f) << "a whole half-swing takes 0.5 s";

    w->Pause();
    float paused = ZOf(go);
    Seconds(0.3f);
    EXPECT_EQ(ZOf(go), paused);

    // Triggering again takes the current angle as the new rest pose, so the release below must end
    // at the paused angle and not at the original 10°.
    w->TriggerRotations();
    Seconds(0.1f);
    w->StopAndReturnToInitialPosition();
    // The release lasts 1 s: at 0.9 s it is still fading, at 1.1 s it has finished.
    Seconds(0.9f);
    EXPECT_TRUE(w->Active());
    EXPECT_LT(w->Strength(), 0.1f);
    Seconds(0.2f);
    EXPECT_FALSE(w->Active());
    EXPECT_NEAR(ZOf(go), paused, 1e-3f) << "snaps exactly to the pose it was triggered from";
}

TEST_F(LevelTest, BumAroundStillFindsADestinationWhenTheDistanceCannotBeMet) {
    GameObject* go = Make("Fish", {0, 0});
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    go->AddComponent<CircleCollider2D>();
    auto* bum = go->AddComponent<BumAround>();
    bum->rb = rb;
    bum->spread = 2;
    // Cannot be met: a spread of 2 allows only −1 to 1, so two points are at most 2 apart.
    bum->minDestinationDistance = 5;
    bum->randomizeAwakePosition = false;
    Frames(1);
    EXPECT_GE(bum->Destination(), -1.f);
    EXPECT_LE(bum->Destination(), 1.f);
    EXPECT_NE(bum->Destination(), 0.f) << "a destination was drawn (the field starts at 0)";
    float target = bum->Destination();
    Frames(25);
    EXPECT_NE(rb->Velocity().x, 0.f) << "pushed towards it";
    // A new destination may have been drawn during these frames, and then the velocity says
    // nothing about the old one.
    if (bum->Destination() == target) {
        EXPECT_EQ(rb->Velocity().x > 0, target > 0) << "pushed towards the destination, not away";
    }
}

TEST_F(LevelTest, PatrolGoesOutAndBackOncePerTenSeconds) {
    GameObject* go = Make("Bird", {0, 0});
    auto* rb = go->AddComponent<Rigidbody2D>();
    // A kinematic body ignores gravity and contact forces, so its position comes from the patrol
    // alone.
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    go->AddComponent<CircleCollider2D>();
    auto* patrol = go->AddComponent<Patrol>();
    patrol->rb = rb;
    patrol->destination = {4, 0, 0};
    Seconds(5);
    EXPECT_NEAR(rb->Position().x, 4.f, 0.05f); // RiseAndFall peaks at half the cycle
    Seconds(5);
    EXPECT_NEAR(rb->Position().x, 0.f, 0.05f);
}

TEST_F(LevelTest, SpriteSwitchPlaysOnceStopsOnTheLastFrameOrRemovesItself) {
    auto make = [&](bool destroy) {
        GameObject* go = Make("Frames", {0, 0});
        auto* sr = go->AddComponent<SpriteRenderer>();
        (void)sr;
        auto* sw = go->AddComponent<SpriteSwitch>();
        // Keeps playback from running until TriggerAnimation, when the sprites and timing are set.
        sw->Stop();
        sw->spriteSet = {AssetDatabase::Get().Load<Sprite>("art/kelo/idle_0"),
                         AssetDatabase::Get().Load<Sprite>("art/kelo/idle_1"),
                         AssetDatabase::Get().Load<Sprite>("art/kelo/walk_0")};
        sw->loop = false;
        sw->destroyAtLoopEnd = destroy;
        sw->frameTime = 0.1f;
        return sw;
    };
    SpriteSwitch* sw = make(false);
    int ends = 0;
    sw->onLoopEnd.AddListener([&] { ++ends; });
    sw->TriggerAnimation(0);
    std::vector<int> shown;
    // 25 frames are 0.5 s, longer than the 0.3 s the three sprites take, so a wrongly repeated
    // loop would add another 0 to the list. Only changes of index are recorded.
    for (int i = 0; i < 25; ++i) {
        if (shown.empty() || shown.back() != sw->FrameIndex()) shown.push_back(sw->FrameIndex());
        Frames(1);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(sw->Running());
    EXPECT_EQ(sw->gameObject().GetComponent<SpriteRenderer>()->GetSprite(), sw->spriteSet[2].Get());
    // An index past the end leaves the last of the three sprites showing.
    sw->SetFrame(5);
    EXPECT_EQ(sw->FrameIndex(), 2);

    SpriteSwitch* gone = make(true);
    // The handle turns false once the object is destroyed, whereas the raw pointer must not be
    // used after that.
    Handle<GameObject> obj(&gone->gameObject());
    gone->TriggerAnimation(0);
    Frames(25);
    EXPECT_FALSE(obj);
}

TEST_F(LevelTest, SeamlessStripWrapsTilesWithoutAGap) {
    GameObject* strip = Make("Clouds", {0, 0});
    GameObject* tile = world.CreateObject("Tile", &strip->transform());
    (void)tile;
    // The tile has to exist already: adding the component makes the two copies at once, one tile
    // width to either side.
    auto* move = strip->AddComponent<SeamlessCircularMovement>();
    move->speed = 0.5f;
    ASSERT_EQ(strip->transform().ChildCount(), 3);
    std::vector<float> xs;
    for (int i = 0; i < 3; ++i) xs.push_back(strip->transform().GetChild(i)->LocalPosition().x);
    EXPECT_EQ(xs, (std::vector<float>{0, -1, 1}));
    // The shift is 0.5 × 1.1 = 0.55, so −1 reaches −1.55 and wraps by the strip's width of 3 to
    // 1.45; the others stand at −0.55 and 0.45. Child order no longer runs left to right, hence
    // the sort.
    Seconds(1.1f); // the left tile passes −1.5 and jumps to the right end
    std::vector<float> now;
    for (int i = 0; i < 3; ++i) now.push_back(strip->transform().GetChild(i)->LocalPosition().x);
    std::sort(now.begin(), now.end());
    EXPECT_NEAR(now[1] - now[0], 1.f, 1e-3f);
    EXPECT_NEAR(now[2] - now[1], 1.f, 1e-3f);
    EXPECT_GT(now[2], 1.f);
}

TEST_F(LevelTest, UnzoomKeepsTheWidthOnNarrowScreens) {
    // The screen size is shared beyond this test, so it is put back at the end.
    int w0 = Screen::Width(), h0 = Screen::Height();
    struct Case {
        int w, h;
        float size;
    };
    // The size grows only below 16:9, keeping the visible width: at 4:3 it is 5 × (16/9) / (4/3) =
    // 6.667.
    for (Case c : {Case{1600, 1200, 6.6666667f}, Case{2100, 900, 5.f}, Case{1920, 1080, 5.f}}) {
        Screen::SetSize(c.w, c.h);
        GameObject* go = Make("Cam", {0, 0});
        auto* cam = go->AddComponent<Camera>();
        // Set before the component is added, which adjusts the size at once, without waiting for a
        // frame.
        cam->SetOrthographicSize(5);
        go->AddComponent<UnzoomOnNarrowViewports>();
        EXPECT_NEAR(cam->OrthographicSize(), c.size, 1e-4f) << c.w << "x" << c.h;
        world.Destroy(go);
        Frames(1);
    }
    Screen::SetSize(w0, h0);
}

TEST_F(LevelTest, PopInReturnsToTheScaleOfTheFirstEnable) {
    GameObject* go = Make("Dialog", {0, 0});
    go->transform().SetLocalScale({2, 2, 2});
    go->AddComponent<PopInOnEnable>();
    Frames(1);
    EXPECT_LT(go->transform().LocalScale().x, 2.f); // popping from 0.9 × 2 with an overshoot
    Seconds(0.3f);
    EXPECT_NEAR(go->transform().LocalScale().x, 2.f, 1e-4f);
    go->SetActive(false);
    // A scale changed while inactive must not become the new target; the pop still ends at 2.
    go->transform().SetLocalScale({3, 3, 3});
    go->SetActive(true);
    Frames(1);
    EXPECT_LT(go->transform().LocalScale().x, 2.f);
    Seconds(0.3f);
    EXPECT_NEAR(go->transform().LocalScale().x, 2.f, 1e-4f);
}

// The map camera: eased moves along x whose duration shrinks with distance, never left of its limit.
#include "LevelSelect/CameraRig.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include <gtest/gtest.h>

namespace {

using Engine::Vec2;

// Steps a lone rig by hand in 0.02 s ticks, without a map scene. The rig starts at x 3, exactly on
// its left limit, so distances in the tests count from 3.
class CameraRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Time::Reset();
        world.MakeCurrent();
        go = world.CreateObject("Rig");
        go->transform().SetPosition({3, 1, -4});
        rig = go->AddComponent<CameraRig>();
        rig->Initialize(3);
    }
    void TearDown() override { world.Clear(); }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest tick, so a quotient just under a whole number doesn't
        // lose one: 0.52 s makes 26 ticks.
        for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) world.Tick(0.02f);
    }
    Engine::World world;
    Engine::GameObject* go = nullptr;
    CameraRig* rig = nullptr;
};

// The rows give 2 s up to 10 units, then 2 - distance / 40: 20 gives 1.5 and 79 gives 0.025. At 80
// that would reach 0, so 0.25 s applies from there on.
TEST_F(CameraRigTest, DurationShrinksWithDistanceAndNeverReachesZero) {
    struct Case {
        float distance, duration;
    } cases[] = {{0, 2}, {8, 2}, {10, 2}, {20, 1.5f}, {40, 1.0f}, {79, 0.025f}, {80, 0.25f}, {120, 0.25f}};
    for (const Case& c : cases) EXPECT_NEAR(rig->MoveDuration(c.distance), c.duration, 1e-5f) << c.distance;
}

TEST_F(CameraRigTest, AMoveTakesItsDurationAndKeepsYAndZ) {
    rig->MoveToPosition({43, 5}); // 40 units away (y is clamped too, but the move is along x only)
    Seconds(0.5f);
    const float mid = go->transform().Position().x;
    EXPECT_GT(mid, 3.5f);
    EXPECT_LT(mid, 42.5f);
    // 40 units take 1 s; with the 0.5 s above this makes 1.02 s, one tick past the end.
    Seconds(0.52f);
    EXPECT_NEAR(go->transform().Position().x, 43.f, 1e-4f);
    EXPECT_FLOAT_EQ(go->transform().Position().y, 1.f);
    EXPECT_FLOAT_EQ(go->transform().Position().z, -4.f);
}

TEST_F(CameraRigTest, AJumpBeyondEightyUnitsStillEndsAfterAShortMove) {
    // 100 units away, so the move lasts 0.25 s: still under way at 0.1 s, over by 0.3 s.
    rig->MoveToPosition({103, 1});
    Seconds(0.1f);
    EXPECT_LT(go->transform().Position().x, 103.f) << "a visible move, not a jump";
    Seconds(0.2f);
    EXPECT_NEAR(go->transform().Position().x, 103.f, 1e-4f);
}

TEST_F(CameraRigTest, NeverLeftOfItsLimit) {
    EXPECT_FLOAT_EQ(rig->ClampPosition({-5, 2}).x, 3.f);
    EXPECT_FLOAT_EQ(rig->ClampPosition({-5, 2}).y, 2.f);
    EXPECT_FLOAT_EQ(rig->ClampPosition({50, 2}).x, 50.f);
    // Unlike a move, a warp takes over y as well; x is still held at the limit.
    rig->WarpToPosition({0, 7});
    EXPECT_FLOAT_EQ(go->transform().Position().x, 3.f);
    EXPECT_FLOAT_EQ(go->transform().Position().y, 7.f);
    EXPECT_FLOAT_EQ(go->transform().Position().z, -4.f) << "the depth captured when the rig was made";
    // The target is clamped to 3, where the rig already stands, so the distance is 0 and the move
    // lasts the full 2 s.
    rig->MoveToPosition({-20, 7});
    Seconds(2.1f);
    EXPECT_FLOAT_EQ(go->transform().Position().x, 3.f);
}

TEST_F(CameraRigTest, AWarpStopsARunningMove) {
    rig->MoveToPosition({30, 1});
    Seconds(0.3f);
    rig->WarpToPosition({12, 1});
    // The 27-unit move would take 1.325 s in all, so waiting 2 s more would show x 30 if the warp
    // hadn't stopped it.
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(go->transform().Position().x, 12.f);
}

} // namespace

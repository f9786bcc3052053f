#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Render/ParticleSystem.h"
#include "Game/Player/PlayerBlower.h"
#include "Game/Player/PlayerBlowerAirstream.h"
#include "Game/Player/PlayerBlowerParticles.h"
#include "Game/Player/PlayerMovement.h"
#include "LevelFixture.h"

using namespace level_test;

namespace {
class BlowerTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        kelo = Spawn("templates/Game/Kelo", {0, 5, 0});
        kelo->GetComponent<Rigidbody2D>()->SetGravityScale(0);
        movement = kelo->GetComponent<PlayerMovement>();
        blower = kelo->GetComponentInChildren<PlayerBlower>();
        airstream = kelo->GetComponentInChildren<PlayerBlowerAirstream>();
        plume = kelo->GetComponentInChildren<PlayerBlowerParticles>();
        Step(1);
    }
    static float Z(Transform& t) { return t.EulerAngles().z; }
    static bool SameAngle(float a, float b) { return std::fabs(Mathf::DeltaAngle(a, b)) < 0.01f; }
    /// A wind-free, drag-free leaf so one step's change of velocity is the blower's force alone.
    Leaf* StillLeaf(Vec2 pos) {
        Leaf* leaf = SpawnLeaf(pos);
        BodyOf(leaf)->SetGravityScale(0);
        BodyOf(leaf)->SetDrag(0);
        return leaf;
    }

    GameObject* kelo = nullptr;
    PlayerMovement* movement = nullptr;
    PlayerBlower* blower = nullptr;
    PlayerBlowerAirstream* airstream = nullptr;
    PlayerBlowerParticles* plume = nullptr;
};
} // namespace

// Steering → blower rotation (its airstream points along local −x), on/off, plume rotation.
TEST_F(BlowerTest, DirectionTable) {
    struct Case {
        Vec2 input;
        float blowerZ;
        bool blowing;
        float plumeZ;
    };
    const Case cases[] = {
        {{1, 0}, 180, true, 0},         // right: blows right
        {{-1, 0}, 0, true, 180},        // left: blows left
        {{0, 1}, 90, true, -90},        // up: blows down, plume straight down
        {{-0.7f, 0.7f}, 90, true, 180}, // up-left: blows down, plume to the left
        {{0.7f, 0.7f}, 90, true, 0},    // up-right
        {{0, -1}, 180, false, 0},       // down only (after facing right): off, pointing the last way
        {{0, 0}, 180, false, 0},        // released: off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "input " << c.input.x << "," << c.input.y);
        movement->ProcessMovementInput(c.input);
        EXPECT_TRUE(SameAngle(Z(blower->transform()), c.blowerZ)) << Z(blower->transform());
        EXPECT_EQ(PlayerBlower::Blowing(), c.blowing);
        EXPECT_TRUE(SameAngle(Z(plume->transform()), c.plumeZ)) << Z(plume->transform());
        // The airstream's blowing axis follows the blower.
        if (c.blowing) {
            Vec2 axis = airstream->BlowingAxis();
            Vec2 expected = c.input.y > 0 ? Vec2{0, -1} : Vec2{c.input.x > 0 ? 1.f : -1.f, 0};
            EXPECT_NEAR(axis.x, expected.x, 1e-4f);
            EXPECT_NEAR(axis.y, expected.y, 1e-4f);
        }
    }
}

TEST_F(BlowerTest, SoundAndPlumeStartOnceAndStopWithTheBlower) {
    auto* source = kelo->transform().Find("Blower")->Find("BlowerAudio")->gameObject().GetComponent<AudioSource>();
    auto* particles =
        kelo->transform().Find("Plume")->Find("PlumeEmitter")->gameObject().GetComponent<ParticleSystem>();
    movement->ProcessMovementInput({-1, 0});
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Pitch(), 0.9f, 1e-5f);
    EXPECT_NEAR(source->Volume(), 0.f, 1e-5f);
    EXPECT_TRUE(particles->IsPlaying());
    Seconds(0.3f);
    EXPECT_NEAR(source->Pitch(), 1.f, 1e-5f);
    EXPECT_NEAR(source->Volume(), 1.f, 1e-5f);
    // Turning round while blowing only turns the blower: the sound is not started again.
    movement->ProcessMovementInput({1, 0});
    EXPECT_TRUE(PlayerBlower::Blowing());
    EXPECT_NEAR(source->Pitch(), 1.f, 1e-5f);
    movement->ProcessMovementInput({0, 0});
    EXPECT_FALSE(PlayerBlower::Blowing());
    Seconds(0.1f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(BlowerTest, AFlagLeftOnByTheLastLevelStartsNoSoundUntilTheBlowerStops) {
    auto* source = kelo->transform().Find("Blower")->Find("BlowerAudio")->gameObject().GetComponent<AudioSource>();
    PlayerBlower::SetBlowing(true); // as a level left while blowing leaves it
    movement->ProcessMovementInput({-1, 0});
    EXPECT_FALSE(source->IsPlaying());
    movement->ProcessMovementInput({0, 0});
    EXPECT_FALSE(PlayerBlower::Blowing());
    movement->ProcessMovementInput({-1, 0});
    EXPECT_TRUE(source->IsPlaying());
}

// 5·d·(1 − d/3) along the stream without an obstacle; zero at the nozzle and from 3 units on.
TEST_F(BlowerTest, FalloffAlongTheStream) {
    struct Case {
        float d, force;
    };
    for (Case c :
         {Case{0, 0}, Case{0.5f, 2.0833333f}, Case{1.5f, 3.75f}, Case{2.5f, 2.0833333f}, Case{3, 0}, Case{3.5f, 0}}) {
        Vec2 f = airstream->ForceFor({0, 0}, {-c.d, 0}, false, 0, {});
        EXPECT_NEAR(-f.x, c.force, 1e-4f) << "d " << c.d;
        EXPECT_EQ(f.y, 0.f);
    }
    // Off-axis the push points from the nozzle to the leaf, scaled per axis.
    Vec2 f = airstream->ForceFor({0, 0}, {-0.6f, 0.8f}, false, 0, {});
    EXPECT_NEAR(f.x, -0.6f * 5 * (1 - 1 / 3.f), 1e-4f);
    EXPECT_NEAR(f.y, 0.8f * 5 * (1 - 1 / 3.f), 1e-4f);
}

TEST_F(BlowerTest, RealLeafInTheStreamGetsTheFalloffForce) {
    Vec2 origin = airstream->Origin();
    Leaf* near = StillLeaf(origin + Vec2{-1.5f, 0});
    Leaf* far = StillLeaf(origin + Vec2{-3.2f, 0.3f}); // inside the trigger, beyond the reach
    blower->Enable();
    Step(2); // the trigger reports its contents
    ASSERT_EQ(airstream->leaves.Count(), 2u);
    Vec2 p = BodyOf(near)->Position(), v = BodyOf(near)->Velocity();
    Vec2 expected = airstream->ForceFor(origin, p, false, 0, {}) * (0.02f / BodyOf(near)->Mass());
    Vec2 farV = BodyOf(far)->Velocity();
    Step(1);
    EXPECT_NEAR(BodyOf(near)->Velocity().x - v.x, expected.x, 1e-3f);
    EXPECT_NEAR(expected.x, -3.75f * 0.1f, 0.01f);
    EXPECT_NEAR(BodyOf(far)->Velocity().x, farV.x, 1e-6f);
    // Switched off, the stream pushes nothing.
    blower->Disable();
    v = BodyOf(near)->Velocity();
    Step(1);
    EXPECT_NEAR(BodyOf(near)->Velocity().x, v.x, 1e-6f);
}

// An obstacle within 3 units turns the push along its normal; leaves behind it get nothing.
TEST_F(BlowerTest, ObstacleDeflectsAlongItsNormal) {
    Vec2 origin = airstream->Origin();
    GameObject* wall = Ground(origin + Vec2{-2.05f, 0}, {0.1f, 4}); // its face 2 units from the nozzle
    (void)wall;
    Leaf* front = StillLeaf(origin + Vec2{-1, 0.2f});
    Leaf* behind = StillLeaf(origin + Vec2{-2.6f, 0});
    blower->Enable();
    Step(2);
    ASSERT_EQ(airstream->leaves.Count(), 2u);
    Vec2 p = BodyOf(front)->Position(), v = BodyOf(front)->Velocity();
    float d = (p - origin).Length();
    Vec2 vBehind = BodyOf(behind)->Velocity();
    Step(1);
    // Along the wall's normal (+x, back at Kelo) with 5 × (1 − d/3).
    float expected = 5 * (1 - d / 3) * 0.02f / 0.2f;
    EXPECT_NEAR(BodyOf(front)->Velocity().x - v.x, expected, 1e-3f);
    EXPECT_NEAR(BodyOf(front)->Velocity().y - v.y, 0.f, 1e-4f);
    EXPECT_NEAR(BodyOf(behind)->Velocity().x, vBehind.x, 1e-6f);
    // The same numbers from the force function: hit at 2, normal +x.
    Vec2 f = airstream->ForceFor({0, 0}, {-1, 0}, true, 2, {1, 0});
    EXPECT_NEAR(f.x, 5 * (1 - 1 / 3.f), 1e-4f);
    EXPECT_EQ(airstream->ForceFor({0, 0}, {-2.5f, 0}, true, 2, {1, 0}), (Vec2{0, 0}));
    // At the nozzle only the deflection pushes.
    EXPECT_NEAR(airstream->ForceFor({0, 0}, {0, 0}, true, 2, {1, 0}).x, 5.f, 1e-4f);
    EXPECT_EQ(airstream->ForceFor({0, 0}, {0, 0}, false, 0, {}), (Vec2{0, 0}));
}

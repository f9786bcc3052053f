#include "Game/Mechanics/Seesaw.h"
#include "Game/Mechanics/SeesawAudio.h"
#include "PropsFixture.h"
#include <cmath>

using namespace props_test;

namespace {

class SeesawTest : public PropsTest {
protected:
    void SetUp() override {
        PropsTest::SetUp();
        root = Spawn("templates/Mechanics/Seesaw", {0, 0, 0});
        seesaw = Find<Seesaw>(root);
        audio = Find<SeesawAudio>(root);
        Step(1); // first frame: the random nudge
    }
    Rigidbody2D* Plank() { return seesaw->RB(); }
    GameObject* root = nullptr;
    Seesaw* seesaw = nullptr;
    SeesawAudio* audio = nullptr;
};

TEST_F(SeesawTest, StopsDeadAtItsMaximumAngleAndReturnsTowardLevel) {
    // No ground here: the plank may turn as far as its clamp lets it.
    Plank()->SetAngularVelocity(400);
    float highest = 0;
    bool clampedOnce = false;
    for (int i = 0; i < 30; ++i) {
        float before = Plank()->Rotation();
        Step(1);
        highest = std::max(highest, Plank()->Rotation());
        if (before > 30.f) {
            // The step after an overshoot starts from exactly 30 at rest and turns back.
            EXPECT_LE(Plank()->Rotation(), 30.f);
            EXPECT_LT(Plank()->AngularVelocity(), 0.f);
            clampedOnce = true;
        }
    }
    EXPECT_TRUE(clampedOnce);
    EXPECT_LT(highest, 30.f + 400.f * 0.02f + 0.5f) << "never more than one step past the clamp";
    Seconds(1.2f);
    EXPECT_LT(Plank()->Rotation(), 15.f) << "pushed back and heavy below its hinge, it swings toward level";

    // The other side clamps the same way.
    Plank()->SetAngularVelocity(-400);
    for (int i = 0; i < 30; ++i) {
        float before = Plank()->Rotation();
        Step(1);
        if (before < -30.f) {
            EXPECT_GE(Plank()->Rotation(), -30.f);
            EXPECT_GT(Plank()->AngularVelocity(), 0.f);
        }
    }
}

TEST_F(SeesawTest, WithoutTheClampItTurnsFreely) {
    seesaw->clampAngle = false;
    Plank()->SetAngularVelocity(400);
    float highest = 0;
    for (int i = 0; i < 20; ++i) {
        Step(1);
        highest = std::max(highest, Plank()->Rotation());
    }
    EXPECT_GT(highest, 60.f);
}

TEST_F(SeesawTest, CreaksOnlyOnARealFastSwing) {
    AudioSource* source = audio->audioSource.Get();
    ASSERT_NE(source, nullptr);
    const float initial = source->Volume();
    Plank()->SetGravityScale(0);
    Plank()->SetAngularDrag(0);
    Plank()->SetAngularVelocity(0);
    Step(5);
    ASSERT_FALSE(source->IsPlaying()) << "a plank at rest is silent";

    struct Case {
        const char* what;
        float angularVelocity; // set before one step
        float teleport;        // rotation jump without speed
        bool creaks;
    };
    const Case cases[] = {
        {"fast swing: 1.2 degrees in the step", 60, 0, true},
        {"slow swing: 0.6 degrees in the step", 30, 0, false},
        {"a jump of the angle at rest", 0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source->Stop();
        Plank()->SetRotation(0);
        Plank()->SetAngularVelocity(0);
        Step(2);
        Plank()->SetAngularVelocity(c.angularVelocity);
        if (c.teleport != 0) Plank()->SetRotation(Plank()->Rotation() + c.teleport);
        Step(1); // the plank turns
        Step(1); // the creak sees the turn of the step before
        EXPECT_EQ(source->IsPlaying(), c.creaks);
        if (c.creaks) {
            EXPECT_NE(source->Clip(), nullptr);
            EXPECT_FLOAT_EQ(source->Volume(), initial);
        }
    }

    // The swing slows: the creak fades out and stops, and the next swing creaks at full volume.
    source->Stop();
    Plank()->SetAngularVelocity(80);
    Step(2);
    ASSERT_TRUE(source->IsPlaying());
    AudioClip* first = source->Clip();
    Plank()->SetAngularVelocity(0);
    Frames(2);
    EXPECT_TRUE(source->IsPlaying()) << "fading, not cut";
    EXPECT_LT(source->Volume(), initial);
    Seconds(0.3f);
    EXPECT_FALSE(source->IsPlaying());
    Plank()->SetAngularVelocity(-80);
    Frames(2);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Volume(), initial);
    EXPECT_NE(source->Clip(), first) << "never the same creak twice in a row";
}

} // namespace

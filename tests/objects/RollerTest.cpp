/*
 * Checks how a roller spins under its motor, how the motor reverses for a while after a jam, and
 * how the roller and pinwheel audio turn speed into volume and pitch. The tests spawn a roller
 * from its template, usually override the motor's settings, then step the world and read the
 * angular velocity. The audio test first calls the speed mapping directly with the audio
 * components disabled, then enables the roller's again to compare it with real motion.
 */
#include "Game/Mechanics/Roller.h"
#include "Game/Mechanics/PinwheelAudio.h"
#include "Game/Mechanics/RollerAudio.h"
#include "Game/Mechanics/RollerMotor.h"
#include "PropsFixture.h"
#include <cmath>
#include <numbers>

using namespace props_test;

namespace {

class RollerTest : public PropsTest {
protected:
    // The motor's fields are set after the spawn but before the first step, because the running
    // start is worked out from them: a torque of 0.1 is expected to start it at 0.5 degrees per
    // second.
    void Make(float torque, bool reverseWhenStuck) {
        root = Spawn("templates/Mechanics/Roller", {0, 0.55f, 0});
        roller = Find<Roller>(root);
        motor = Find<RollerMotor>(root);
        audio = Find<RollerAudio>(root);
        motor->constantTorque = torque;
        motor->reverseWhenStuck = reverseWhenStuck;
    }
    GameObject* root = nullptr;
    Roller* roller = nullptr;
    RollerMotor* motor = nullptr;
    RollerAudio* audio = nullptr;
};

// Torque divided by inertia gives radians per second squared, while AngularVelocity is in degrees
// per second, so the expected gain is multiplied by about 57.3.
constexpr float kDeg = 180.f / std::numbers::pi_v<float>;

TEST_F(RollerTest, StartsRunningAndTurnsByItsMotorsTorque) {
    Make(0.1f, false);
    // With drag on, each step would lose some speed and the sums below would not match.
    roller->RB()->SetAngularDrag(0);
    Step(1);
    // The running start (0.1 × 5 = 0.5 degrees per second) plus one step of the torque.
    float expected = 0.5f + 0.1f / roller->RB()->Inertia() * 0.02f * kDeg;
    EXPECT_NEAR(roller->AngularVelocity(), expected, 1e-3f);
    // The second step adds the same torque gain but no second running start.
    Step(1);
    EXPECT_NEAR(roller->AngularVelocity(), expected + 0.1f / roller->RB()->Inertia() * 0.02f * kDeg, 1e-3f);
}

TEST_F(RollerTest, TemplateRollerRunsClockwiseAtASteadySpeed) {
    // Make is not used here, so the template's own torque stays in force. Clockwise is negative,
    // which is why the speed must lie between -200 and -100.
    root = Spawn("templates/Mechanics/Roller", {0, 0.55f, 0});
    roller = Find<Roller>(root);
    Seconds(3);
    float w = roller->AngularVelocity();
    EXPECT_LT(w, -100.f);
    EXPECT_GT(w, -200.f);
    EXPECT_NEAR(roller->RB()->Position().x, 0.f, 1e-3f) << "held on its axle";
}

TEST_F(RollerTest, AStuckRollerPushesTheOtherWayForItsReverseDurationThenForwardAgain) {
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "reverseWhenStuck" : "no reversing");
        // Each pass builds its own roller. Make then points root, roller, motor and audio at the
        // new objects, so nothing from before the Clear is used again.
        world.Clear();
        world.MakeCurrent();
        Make(-3, allowed);
        Seconds(1);
        ASSERT_LT(roller->AngularVelocity(), -50.f);
        EXPECT_FALSE(motor->IsStuck());
        // Held still: a jam.
        roller->RB()->SetBodyType(RigidbodyType2D::Kinematic);
        // A kinematic body does not respond to torque, so this zero speed holds through the next
        // two frames while the motor tries to turn it.
        roller->RB()->SetAngularVelocity(0);
        Frames(2);
        EXPECT_TRUE(motor->IsStuck());
        EXPECT_EQ(motor->Reversing(), allowed);
        roller->RB()->SetBodyType(RigidbodyType2D::Dynamic);
        // The torque is -3, so forward is negative. After 0.5 seconds a reversing roller must turn
        // the positive way; at 1.1 seconds the reversal must be over, and by 2.6 seconds the
        // roller must be back beyond -50.
        Seconds(0.5f);
        if (allowed)
            EXPECT_GT(roller->AngularVelocity(), 20.f) << "turning the other way";
        else
            EXPECT_LT(roller->AngularVelocity(), -20.f);
        Seconds(0.6f);
        EXPECT_FALSE(motor->Reversing());
        Seconds(1.5f);
        EXPECT_LT(roller->AngularVelocity(), -50.f) << "forward again";
    }
}

TEST_F(RollerTest, LoopVolumeAndPitchFollowTheSpeed) {
    Make(-3, false);
    GameObject* pinwheel = Spawn("templates/Mechanics/Pinwheel", {5, 0, 0});
    auto* pinAudio = Find<PinwheelAudio>(pinwheel);
    Step(1);
    AudioSource* rollerSource = audio->audioSource.Get();
    AudioSource* pinSource = pinAudio->audioSource.Get();
    ASSERT_NE(rollerSource, nullptr);
    ASSERT_NE(pinSource, nullptr);
    const float pinVolume = pinAudio->initialVolume;
    ASSERT_GT(pinVolume, 0.f);
    ASSERT_LT(pinVolume, 1.f) << "the pinwheel scales by its recorded volume, so it must not be 1";
    // Driven by hand from here.
    audio->SetEnabled(false);
    pinAudio->SetEnabled(false);

    struct Case {
        float v, volume, pitch;
    };
    // Volume is (v - 5) / 70 held between 0 and 1, and pitch is 0.85 + 0.4 × (v - 10) / 290 held
    // between 0.85 and 1.25. At 40 the volume is 35 / 70 = 0.5; at 155, halfway from 10 to 300,
    // the pitch is 1.05.
    const Case rollerCases[] = {
        {0, 0, 0.85f},
        {5, 0, 0.85f},
        {10, 5.f / 70, 0.85f},
        {40, 0.5f, 0.85f + 0.4f * 30 / 290},
        {75, 1, 0.85f + 0.4f * 65 / 290},
        {155, 1, 1.05f},
        {300, 1, 1.25f},
        {900, 1, 1.25f},
    };
    for (const Case& c : rollerCases) {
        SCOPED_TRACE(c.v);
        audio->ControlByParentVelocity(c.v);
        EXPECT_NEAR(rollerSource->Volume(), c.volume, 1e-5f);
        EXPECT_NEAR(rollerSource->Pitch(), c.pitch, 1e-5f);
        EXPECT_EQ(rollerSource->IsPlaying(), c.volume > 0);
    }
    // Same shape with other limits: volume rises from 50 to 250 and is scaled by pinVolume, pitch
    // rises from 50 to 2000. At 150 the volume is 100 / 200 of pinVolume.
    const Case pinCases[] = {
        {0, 0, 0.85f},
        {50, 0, 0.85f},
        {150, 0.5f * pinVolume, 0.85f + 0.4f * 100 / 1950},
        {250, pinVolume, 0.85f + 0.4f * 200 / 1950},
        {1025, pinVolume, 1.05f},
        {2000, pinVolume, 1.25f},
        {5000, pinVolume, 1.25f},
    };
    for (const Case& c : pinCases) {
        SCOPED_TRACE(c.v);
        pinAudio->ControlByParentVelocity(c.v);
        EXPECT_NEAR(pinSource->Volume(), c.volume, 1e-5f);
        EXPECT_NEAR(pinSource->Pitch(), c.pitch, 1e-5f);
        EXPECT_EQ(pinSource->IsPlaying(), c.volume > 0);
    }

    // A silent loop is paused, not stopped, and carries on when the speed comes back.
    audio->ControlByParentVelocity(100);
    ASSERT_TRUE(rollerSource->IsPlaying());
    audio->ControlByParentVelocity(0);
    EXPECT_TRUE(rollerSource->IsPaused());
    audio->ControlByParentVelocity(100);
    EXPECT_TRUE(rollerSource->IsPlaying());
    EXPECT_FALSE(rollerSource->IsPaused());

    // Run by its own steps, the rumble follows the real roller.
    audio->SetEnabled(true);
    Seconds(3);
    // The motor turns the roller the negative way, but the sound goes by the size of the speed.
    // The pitch expected below is not clamped, so it fits only speeds from 10 to 300, and full
    // volume needs at least 75.
    float w = std::fabs(roller->AngularVelocity());
    EXPECT_NEAR(rollerSource->Pitch(), 0.85f + 0.4f * (w - 10) / 290, 0.01f);
    EXPECT_FLOAT_EQ(rollerSource->Volume(), 1.f);
}

} // namespace

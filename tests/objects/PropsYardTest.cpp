// Kelo walking right through the props' stretch of ToyYard sets every one of them going.
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Scenes/SceneManager.h"
#include "Game/Mechanics/PinwheelBlades.h"
#include "Game/Mechanics/Roller.h"
#include "Game/Mechanics/RollerMotor.h"
#include "Game/Mechanics/Seesaw.h"
#include "Game/Player/Player.h"
#include "Game/Player/PlayerMovement.h"
#include "Game/Scenery/Background.h"
#include "Game/Scenery/Bounds.h"
#include "level/ShippedScenes.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Opens the shipped scenes for one test and closes them after it. Key state is set through static
// calls, not on the world, so TearDown releases both keys even when a failed ASSERT leaves the
// walk with one still held.
class PropsYardTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(ShippedScenes::Open(world, 7)); }
    void TearDown() override {
        Keyboard::SetKey("Right", false);
        Keyboard::SetKey("Up", false);
        ShippedScenes::Close(world);
    }
    World world;
};

TEST_F(PropsYardTest, AWalkRightBlowsThePinwheelsRocksTheSeesawAndBouncesOnTheDrum) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("ToyYard"));
    world.Tick(1.f / 60);
    auto pinwheels = world.FindObjectsOfType<PinwheelBlades>();
    ASSERT_EQ(pinwheels.size(), 2u);
    Seesaw* seesaw = world.FindObjectOfType<Seesaw>();
    Roller* roller = world.FindObjectOfType<Roller>();
    ASSERT_NE(seesaw, nullptr);
    ASSERT_NE(roller, nullptr);
    EXPECT_TRUE(roller->gameObject().GetComponent<RollerMotor>()->reverseWhenStuck);
    Bounds* bounds = world.FindObjectOfType<Bounds>();
    ASSERT_NE(bounds, nullptr);
    ASSERT_NE(bounds->Bottom(), nullptr);
    EXPECT_LT(bounds->Bottom()->Position().y, 0.f);
    Background* backdrop = world.FindObjectOfType<Background>();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->visuals.size(), 2u);

    // Kelo is put just before the stretch: the yard's other stations are not part of this walk.
    Player* kelo = world.FindObjectOfType<Player>();
    ASSERT_NE(kelo, nullptr);
    Rigidbody2D* rb = kelo->Movement()->Rigidbody();
    rb->SetPosition({52, 0.2f});
    // Ten frames let him settle at the new place before the log capture starts and the plank's
    // angle is read, so the effects of the jump there are not counted as part of the walk.
    for (int i = 0; i < 10; ++i) world.Tick(1.f / 60);

    LogCapture logs;
    std::vector<float> topSpeed(2, 0.f);
    float seesawSwing = 0;
    // The swing is measured from the plank's angle at this moment, since it need not lie level
    // when the walk begins.
    float startAngle = seesaw->RB()->Rotation();
    float rollerTop = 0;
    Keyboard::SetKey("Right", true);
    // 420 frames are 7 seconds. Getting from x = 52 past 66 in that time takes an average of more
    // than 2 units per second, so a Kelo who gets stuck on the way fails the position check. The
    // frame windows for Up fit this start and pace; changing either means timing them again.
    for (int frame = 0; frame < 420; ++frame) {
        // Lift over the seesaw's raised end, and onto the drum.
        bool up = (frame >= 10 && frame < 50) || (frame >= 235 && frame < 270);
        Keyboard::SetKey("Up", up);
        world.Tick(1.f / 60);
        // Peaks are kept because each prop may have slowed down again by the end of the walk.
        for (size_t p = 0; p < 2; ++p) topSpeed[p] = std::max(topSpeed[p], pinwheels[p]->CurrentSpeed());
        seesawSwing = std::max(seesawSwing, std::fabs(seesaw->RB()->Rotation() - startAngle));
        rollerTop = std::max(rollerTop, std::fabs(roller->AngularVelocity()));
    }
    Keyboard::SetKey("Right", false);
    Keyboard::SetKey("Up", false);
    EXPECT_GT(rb->Position().x, 66.f) << "he got past the pinwheels";
    // The margin is added to each pinwheel's own default speed, so turning at that speed is not
    // enough to pass.
    for (size_t p = 0; p < 2; ++p) EXPECT_GT(topSpeed[p], pinwheels[p]->defaultSpeed + 200) << "pinwheel " << p;
    EXPECT_GT(seesawSwing, 2.f) << "the plank rocks under Kelo and the leaves (a few degrees: it depends on the pile)";
    EXPECT_GT(rollerTop, 100.f);
    // The bounce is recognised by its log text, so rewording that message or renaming the drum
    // fails this check.
    EXPECT_GE(logs.Count("Drum 'Drum': bounced Kelo"), 1) << logs.Dump();
    EXPECT_EQ(logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error), 0) << logs.Dump();
}

} // namespace

// The on-screen pad and the keyboard drive Kelo on the map through the level-selection map.
#include "Controls/VirtualGamepad.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Input/Touch.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"
#include "map/MapFixture.h"

namespace map_test {

namespace {
// Runs the map fixture with touch and key state that each test starts and ends blank. Tests set a
// touch or key first and then run frames, so the map reacts during its own update just as it does
// in play.
class MapInputTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The input state is reached without an object and so outlives a test; resetting it here
        // and in TearDown keeps a held key or finger from reaching the next test.
        InputSystem::Reset();
        Screen::SetSize(1600, 900);
    }
    void TearDown() override {
        InputSystem::Reset();
        MapTest::TearDown();
    }
    /// Frames with the input system's frame start after each.
    void InputFrames(int n) {
        // The tick comes before BeginFrame, so input set just before the call is still fresh for
        // the first tick.
        for (int i = 0; i < n; ++i) {
            world.Tick(0.02f);
            InputSystem::BeginFrame();
        }
    }
    Vec2 ScreenOf(Input::VirtualGamepadButton* b) {
        // Projects through the main camera at the moment of the call, so a map must already be
        // open.
        Vec3 s = Camera::Main()->WorldToScreenPoint(b->transform().Position());
        return {s.x, s.y};
    }
};
} // namespace

TEST_F(MapInputTest, ThePadWalksKeloAndItsUpButtonConfirms) {
    // Set before the map opens, because the starting entry is picked from progress; index 1 leaves
    // Kelo one entry to walk left.
    GameState::SetLevelState(AssetDatabase::Get().Load<LevelSO>("data/levels/Level02"), State::Accessible);
    OpenShippedMap();
    auto* pad = world.FindObjectOfType<Input::VirtualGamepad>();
    ASSERT_NE(pad, nullptr);
    InputFrames(1);
    ASSERT_EQ(selector->CurrentIndex, 1) << "the furthest accessible level";
    InputFrames(110); // past the hold
    Touch::OnDown(1, ScreenOf(pad->leftButton.Get()));
    InputFrames(3); // held: one walk, not one per frame
    EXPECT_EQ(selector->CurrentIndex, 0);
    Touch::OnUp(1, ScreenOf(pad->leftButton.Get()));
    // 40 frames of 0.02 s give 0.8 s, enough for the walk to end; a confirmation during it would
    // be refused.
    InputFrames(40);
    EXPECT_FLOAT_EQ(selector->transform().Position().x, 0.f);
    Touch::OnDown(2, ScreenOf(pad->upButton.Get()));
    InputFrames(2);
    EXPECT_TRUE(selector->LevelSelectionConfirmed);
    Touch::OnUp(2, ScreenOf(pad->upButton.Get()));
    InputFrames(2);
}

TEST_F(MapInputTest, ArrowKeysWalkAndUpConfirms) {
    GameState::SetLevelState(AssetDatabase::Get().Load<LevelSO>("data/levels/Level02"), State::Accessible);
    OpenShippedMap();
    InputFrames(1);
    InputFrames(110);
    Keyboard::SetKey("Left", true);
    InputFrames(10);
    Keyboard::SetKey("Left", false);
    InputFrames(40);
    EXPECT_EQ(selector->CurrentIndex, 0);
    EXPECT_FLOAT_EQ(selector->transform().Position().x, 0.f);
    Keyboard::SetKey("Up", true);
    InputFrames(1);
    Keyboard::SetKey("Up", false);
    InputFrames(1);
    EXPECT_TRUE(selector->LevelSelectionConfirmed);
    // The walk went from index 1 to 0, so the log must name Level01, and only once for the single
    // press.
    EXPECT_EQ(log->Count("Level of Index 0 (levelID: Level01) selected"), 1);
}

} // namespace map_test

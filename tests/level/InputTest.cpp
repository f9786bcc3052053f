#include "Controls/PlayerControls.h"
#include "Controls/VirtualGamepad.h"
#include "Engine/Input/Gamepad.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Input/Mouse.h"
#include "Engine/Input/Touch.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"
#include "Game/Player/PlayerMovement.h"
#include "LevelFixture.h"
#include "ZelmLib/Core/EventSO.h"
#include <cmath>

using namespace level_test;

namespace {
struct Receiver : Input::PlayerControls::IGameplayActions, Input::PlayerControls::ILevelSelectionActions {
    std::vector<Vec2> seen;
    void OnMovement(const Input::PlayerControls::CallbackContext& c) override { seen.push_back(c.ReadVector2()); }
};

class InputTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        InputSystem::Reset();
        Screen::SetSize(1600, 900);
    }
    void TearDown() override {
        InputSystem::Reset();
        LevelTest::TearDown();
    }
};
} // namespace

TEST_F(InputTest, BothMapsCarryTheFourCompositesOfThePassThroughMovement) {
    Input::PlayerControls controls;
    ASSERT_NE(controls.m_Gameplay_Movement, nullptr);
    ASSERT_NE(controls.m_LevelSelection_Movement, nullptr);
    EXPECT_EQ(controls.Actions().size(), 2u);
    Gamepad::OnConnected(0, "Pad");
    const float d = std::sqrt(0.5f);
    struct Press {
        std::vector<std::pair<std::string, bool>> keys; // key or "pad:<button>" / "stick:<axis>=<value>"
        Vec2 value;
    };
    const Press presses[] = {
        {{{"Up", true}, {"Right", true}}, {d, d}}, // length 1 at 45°
        {{{"Up", false}, {"Right", false}}, {0, 0}},
        {{{"A", true}}, {-1, 0}},
        {{{"A", false}}, {0, 0}},
        {{{"pad:dpup", true}}, {0, 1}},
        {{{"pad:dpup", false}}, {0, 0}},
        {{{"stick:leftx=0.9", true}}, {1, 0}},
        {{{"stick:leftx=0", true}}, {0, 0}},
    };
    for (auto map : {"Gameplay", "LevelSelection"}) {
        SCOPED_TRACE(map);
        Input::PlayerControls c;
        Receiver r;
        bool gameplay = std::string(map) == "Gameplay";
        if (gameplay) {
            c.Gameplay().SetCallbacks(&r);
            c.Gameplay().Enable();
        } else {
            c.LevelSelection().SetCallbacks(&r);
            c.LevelSelection().Enable();
        }
        EXPECT_TRUE(gameplay ? c.Gameplay().enabled() : c.LevelSelection().enabled());
        EXPECT_FALSE(gameplay ? c.LevelSelection().enabled() : c.Gameplay().enabled());
        for (const Press& p : presses) {
            size_t before = r.seen.size();
            for (auto& [key, down] : p.keys) {
                if (key.rfind("pad:", 0) == 0)
                    Gamepad::OnButton(0, key.substr(4), down);
                else if (key.rfind("stick:", 0) == 0)
                    Gamepad::OnAxis(0, key.substr(6, key.find('=') - 6), std::stof(key.substr(key.find('=') + 1)));
                else
                    Keyboard::SetKey(key, down);
            }
            ASSERT_GT(r.seen.size(), before) << "every change is notified, the release too";
            EXPECT_NEAR(r.seen.back().x, p.value.x, 1e-4f);
            EXPECT_NEAR(r.seen.back().y, p.value.y, 1e-4f);
        }
        // A second receiver replaces the first.
        Receiver other;
        if (gameplay)
            c.Gameplay().SetCallbacks(&other);
        else
            c.LevelSelection().SetCallbacks(&other);
        size_t before = r.seen.size();
        Keyboard::SetKey("Down", true);
        Keyboard::SetKey("Down", false);
        EXPECT_EQ(r.seen.size(), before);
        EXPECT_EQ(other.seen.size(), 2u);
    }
    // Each wrapper owns its copy: the first one's maps were never enabled.
    EXPECT_FALSE(controls.Gameplay().enabled());
}

TEST_F(InputTest, KeloHearsTheGameplayMapOnlyWhileEnabled) {
    GameObject* kelo = Spawn("templates/Game/Kelo", {0, 0.2f, 0});
    auto* m = kelo->GetComponent<PlayerMovement>();
    Keyboard::SetKey("Right", true);
    EXPECT_EQ(m->ControlVector(), (Vec2{1, 0}));
    Keyboard::SetKey("Right", false);
    EXPECT_EQ(m->ControlVector(), (Vec2{0, 0}));
    m->SetEnabled(false); // as the pit's exit detector does
    Keyboard::SetKey("Left", true);
    EXPECT_EQ(m->ControlVector(), (Vec2{0, 0}));
    Keyboard::SetKey("Left", false);
}

// Disabled, Kelo keeps the vector of the last real input (the cancel sent while his maps switch off
// is not one); enabled again, he starts from rest and the keys still held report themselves anew.
TEST_F(InputTest, DisablingKeepsTheLastInputAndEnablingStartsFromRest) {
    GameObject* kelo = Spawn("templates/Game/Kelo", {0, 0.2f, 0});
    auto* m = kelo->GetComponent<PlayerMovement>();
    Keyboard::SetKey("Right", true);
    m->SetEnabled(false);
    EXPECT_EQ(m->ControlVector(), (Vec2{1, 0}));
    Keyboard::SetKey("Right", false);
    m->SetEnabled(true);
    InputSystem::BeginFrame();
    EXPECT_EQ(m->ControlVector(), (Vec2{0, 0})) << "released while disabled: no push left over";
    Keyboard::SetKey("Left", true);
    m->SetEnabled(false);
    m->SetEnabled(true);
    InputSystem::BeginFrame();
    EXPECT_EQ(m->ControlVector(), (Vec2{-1, 0})) << "still held: reported again";
    Keyboard::SetKey("Left", false);
    EXPECT_EQ(m->ControlVector(), (Vec2{0, 0}));
}

namespace {
class PadTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        GameObject* camGo = Make("Camera", {0, 0});
        camGo->transform().SetPosition({0, 0, -10});
        cam = camGo->AddComponent<Camera>();
        cam->SetOrthographicSize(8);
        GameObject* go = SceneLoader::Instantiate("templates/Game/VirtualGamepad", &camGo->transform());
        pad = go->GetComponent<Input::VirtualGamepad>();
        pad->raycastCamera = cam;
        Frames(1);
    }
    Vec2 ScreenOf(Input::VirtualGamepadButton* b) {
        Vec3 s = cam->WorldToScreenPoint(b->transform().Position());
        return {s.x, s.y};
    }
    /// Frames with the input system's frame start after each (fingers lifted last frame leave then).
    void PadFrames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Tick(0.02f);
            InputSystem::BeginFrame();
        }
    }
    Camera* cam = nullptr;
    Input::VirtualGamepad* pad = nullptr;
};
} // namespace

TEST_F(PadTest, FingersOnTheButtonsMakeAnUnnormalisedVector) {
    EXPECT_FALSE(pad->GetCurrentControlVector().has_value()) << "no finger: no value";
    // The arrows are drawn on touch devices only; fingers press them wherever they are.
    EXPECT_FALSE(pad->upButton->transform().Find("Art")->gameObject().ActiveSelf());
    Touch::OnDown(1, ScreenOf(pad->leftButton.Get()));
    Touch::OnDown(2, ScreenOf(pad->upButton.Get()));
    PadFrames(1);
    ASSERT_TRUE(pad->GetCurrentControlVector().has_value());
    EXPECT_EQ(*pad->GetCurrentControlVector(), (Vec2{-1, 1}));
    Touch::OnUp(2, ScreenOf(pad->upButton.Get()));
    Touch::OnDown(3, ScreenOf(pad->rightButton.Get()));
    PadFrames(1);
    PadFrames(1);
    EXPECT_EQ(*pad->GetCurrentControlVector(), (Vec2{0, 0})) << "left and right cancel";
    // A finger off the buttons is still a value: (0, 0).
    Touch::OnUp(1, {});
    Touch::OnUp(3, {});
    PadFrames(2);
    Touch::OnDown(4, {800, 450});
    PadFrames(1);
    ASSERT_TRUE(pad->GetCurrentControlVector().has_value());
    EXPECT_EQ(*pad->GetCurrentControlVector(), (Vec2{0, 0}));
    // Sliding from up off the pad clears up in the next frame.
    Touch::OnMove(4, ScreenOf(pad->upButton.Get()));
    PadFrames(1);
    EXPECT_EQ(*pad->GetCurrentControlVector(), (Vec2{0, 1}));
    Touch::OnMove(4, {800, 450});
    PadFrames(1);
    EXPECT_EQ(*pad->GetCurrentControlVector(), (Vec2{0, 0}));
    Touch::OnUp(4, {800, 450});
    PadFrames(2);
    EXPECT_FALSE(pad->GetCurrentControlVector().has_value());
}

TEST_F(PadTest, KeloFollowsThePadAndGetsOneZeroOnRelease) {
    GameObject* kelo = Spawn("templates/Game/Kelo", {0, 0.2f, 0});
    auto* m = kelo->GetComponent<PlayerMovement>();
    int changes = 0;
    m->ControlVectorChange.AddListener([&] { ++changes; });
    PadFrames(1);
    Touch::OnDown(1, ScreenOf(pad->rightButton.Get()));
    PadFrames(3);
    EXPECT_EQ(m->ControlVector(), (Vec2{1, 0}));
    EXPECT_EQ(changes, 1) << "held: written every frame, notified once";
    Touch::OnUp(1, ScreenOf(pad->rightButton.Get()));
    PadFrames(3);
    EXPECT_EQ(m->ControlVector(), (Vec2{0, 0}));
    EXPECT_EQ(changes, 2);
}

// A finger lifted after Kelo entered the pit (his movement disabled) is no release: the blower stays
// as the last input left it.
TEST_F(PadTest, AFingerLiftedOnceKeloIsInThePitChangesNothing) {
    GameObject* kelo = Spawn("templates/Game/Kelo", {0, 0.2f, 0});
    auto* m = kelo->GetComponent<PlayerMovement>();
    PadFrames(1);
    Touch::OnDown(1, ScreenOf(pad->rightButton.Get()));
    PadFrames(2);
    ASSERT_TRUE(PlayerBlower::Blowing());
    m->SetEnabled(false); // as the pit's exit detector does
    Touch::OnUp(1, ScreenOf(pad->rightButton.Get()));
    PadFrames(3);
    EXPECT_EQ(m->ControlVector(), (Vec2{1, 0}));
    EXPECT_TRUE(PlayerBlower::Blowing());
}

TEST_F(PadTest, HideShrinksOnceAndEndsAtZero) {
    auto* exit = AssetDatabase::Get().Load<ZelmLib::Core::EventSO>("data/channels/playerTriggeredExit");
    exit->Raise();
    EXPECT_TRUE(pad->Hidden());
    PadFrames(6); // 0.12 of 0.25 s
    float mid = pad->upButton->transform().LocalScale().x;
    EXPECT_LT(mid, 1.f);
    EXPECT_GT(mid, 0.9f);
    pad->Hide(); // a second hide does not restart the shrink
    PadFrames(1);
    EXPECT_LE(pad->upButton->transform().LocalScale().x, mid);
    PadFrames(10);
    for (auto* b : {pad->leftButton.Get(), pad->rightButton.Get(), pad->upButton.Get(), pad->downButton.Get()})
        EXPECT_EQ(b->transform().LocalScale(), (Vec3{0, 0, 0}));
}

// On the desktop the pad is not drawn and the mouse does not reach it: a click neither counts as
// Kelo's first move (which would take the input hint away) nor stops him under a held arrow key.
TEST_F(PadTest, TheMouseReachesThePadOnlyWhereThePadIsDrawn) {
    GameObject* kelo = Spawn("templates/Game/Kelo", {0, 0.2f, 0});
    auto* m = kelo->GetComponent<PlayerMovement>();
    int first = 0;
    auto* ch = AssetDatabase::Get().Load<ZelmLib::Core::EventSO>("data/channels/playerFirstMovement");
    ch->RegisterAction(this, "first", [&] { ++first; });
    PadFrames(1);
    for (Vec2 at : {Vec2{800, 450}, ScreenOf(pad->leftButton.Get())}) {
        Mouse::OnMove(at);
        Mouse::OnButton(0, true);
        PadFrames(1);
        EXPECT_FALSE(pad->GetCurrentControlVector().has_value());
        Mouse::OnButton(0, false);
        PadFrames(2);
    }
    EXPECT_EQ(first, 0) << "a click is not a move";
    Keyboard::SetKey("Right", true);
    EXPECT_EQ(first, 1);
    Mouse::OnButton(0, true);
    PadFrames(2);
    EXPECT_EQ(m->ControlVector(), (Vec2{1, 0})) << "a click leaves the held key alone";
    Mouse::OnButton(0, false);
    PadFrames(2);
    Keyboard::SetKey("Right", false);
    ch->UnregisterAction(this, "first");

    // On a touch device the arrows are drawn, and the mouse button acts as a finger there.
    pad->gameObject().SetActive(false); // its buttons lie where the new pad's do
    Platform::SetFlagsForTests(true, false, false);
    GameObject* go = SceneLoader::Instantiate("templates/Game/VirtualGamepad", &cam->transform());
    Platform::SetFlagsForTests(false, false, true);
    auto* touchPad = go->GetComponent<Input::VirtualGamepad>();
    touchPad->raycastCamera = cam;
    PadFrames(1);
    ASSERT_TRUE(touchPad->upButton->transform().Find("Art")->gameObject().ActiveSelf());
    Mouse::OnMove(ScreenOf(touchPad->leftButton.Get()));
    PadFrames(1);
    EXPECT_FALSE(touchPad->GetCurrentControlVector().has_value()) << "hovering is not touching";
    Mouse::OnButton(0, true);
    PadFrames(1);
    ASSERT_TRUE(touchPad->GetCurrentControlVector().has_value());
    EXPECT_EQ(*touchPad->GetCurrentControlVector(), (Vec2{-1, 0}));
    Mouse::OnButton(0, false);
    PadFrames(2);
    EXPECT_FALSE(touchPad->GetCurrentControlVector().has_value());
}

/*
 * Checks how keyboard and gamepad changes become action notifications. Control definitions are put
 * together as JSON text, parsed into an InputActionAsset and enabled by map or as a whole;
 * listeners then record what they are told. Device changes go straight into Keyboard and Gamepad,
 * and notifications arrive inside those calls, so no frame has to be advanced. Device state is
 * static and shared between tests, so the tests that press controls reset InputSystem before and
 * after.
 */
#include "Engine/Core/Log.h"
#include "Engine/Input/Gamepad.h"
#include "Engine/Input/InputActionAsset.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/Keyboard.h"
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// The shape of the game's control definition: two maps, each with one pass-through "Movement"
// bound to four 2D composites.
std::string Composite(const std::string& name, const std::string& up, const std::string& down, const std::string& left,
                      const std::string& right) {
    // Names and paths are pasted in without escaping, so they must not hold quotes or backslashes.
    // part("up", "<Keyboard>/w") gives {"name":"up","id":"x","path":"<Keyboard>/w",...}.
    auto part = [](const std::string& n, const std::string& path) {
        return R"({"name":")" + n + R"(","id":"x","path":")" + path +
               R"(","interactions":"","processors":"","groups":"","action":"Movement","isComposite":false,"isPartOfComposite":true})";
    };
    // The header comes first and its four parts follow directly. The parts hold no reference to
    // their composite, so this order is what ties them together. There is no trailing comma; the
    // caller puts commas between composites.
    return R"({"name":")" + name +
           R"(","id":"c","path":"2DVector","interactions":"","processors":"","groups":"","action":"Movement","isComposite":true,"isPartOfComposite":false},)" +
           part("up", up) + "," + part("down", down) + "," + part("left", left) + "," + part("right", right);
}

// The order of the composites matters: when two are equally strong the earlier one wins, so the
// arrows beat WSAD and the d-pad beats the left stick. Reordering them changes the values expected
// below.
std::string Map(const std::string& name, const std::string& controlType) {
    return R"({"name":")" + name + R"(","id":"m-)" + name +
           R"(","actions":[{"name":"Movement","type":"PassThrough","id":"a","expectedControlType":")" + controlType +
           R"(","processors":"","interactions":""}],"bindings":[)" +
           Composite("Arrow Keys", "<Keyboard>/upArrow", "<Keyboard>/downArrow", "<Keyboard>/leftArrow",
                     "<Keyboard>/rightArrow") +
           "," + Composite("WSAD", "<Keyboard>/w", "<Keyboard>/s", "<Keyboard>/a", "<Keyboard>/d") + "," +
           Composite("Gamepad D-pad", "<Gamepad>/dpad/up", "<Gamepad>/dpad/down", "<Gamepad>/dpad/left",
                     "<Gamepad>/dpad/right") +
           "," +
           Composite("Gamepad Left Stick", "<Gamepad>/leftStick/up", "<Gamepad>/leftStick/down",
                     "<Gamepad>/leftStick/left", "<Gamepad>/leftStick/right") +
           "]}";
}

// Both maps call their action "Movement", so lookups put the map in front, as in
// "Gameplay/Movement".
const std::string kControls = R"({"name":"PlayerControls","maps":[)" + Map("Gameplay", "Vector2") + "," +
                              Map("LevelSelection", "Button") + R"(],"controlSchemes":[]})";

/// Every notification of one action, as OnMovement would see it.
struct Recorder {
    // values and phases grow together: the same index in both describes the same notification.
    std::vector<Vec2> values;
    std::vector<InputActionPhase> phases;
    void Attach(InputAction* a) {
        // The lambda keeps a pointer to this recorder, so the recorder must stay at the same
        // address while the action can still notify it.
        auto fn = [this](const InputActionContext& c) {
            values.push_back(c.ReadVector2());
            phases.push_back(c.phase);
        };
        // The pointer and the name together identify the listener, which is how RemoveListener
        // finds it later. The three events keep separate lists, so it is added to, and must be
        // removed from, each of them.
        a->started.AddListener(this, "OnMovement", fn);
        a->performed.AddListener(this, "OnMovement", fn);
        a->canceled.AddListener(this, "OnMovement", fn);
    }
};

// Gives a test a newly parsed asset with the recorder attached to the Gameplay action. No map is
// enabled yet, so the test decides when notifications begin.
class ActionMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Enabling a map counts controls that are already held, so a key left down by an earlier
        // test would show up as a notification here.
        InputSystem::Reset();
        std::string error;
        controls_ = InputActionAsset::FromJson(kControls, error);
        // A fatal failure in SetUp makes the test framework skip the test body, so the bodies can
        // use controls_ and gameplay_ without checking them.
        ASSERT_TRUE(controls_) << error;
        gameplay_ = controls_->FindAction("Gameplay/Movement");
        ASSERT_NE(gameplay_, nullptr);
        rec_.Attach(gameplay_);
    }
    void TearDown() override { InputSystem::Reset(); }
    std::unique_ptr<InputActionAsset> controls_;
    // Points into controls_, which owns the action; it is valid as long as that asset lives.
    InputAction* gameplay_ = nullptr;
    Recorder rec_;
};

// The tolerance absorbs float rounding in normalised diagonals, where each axis is about 0.70711.
void ExpectVec(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

} // namespace

TEST_F(ActionMapTest, ArrowKeysGiveOneNotificationPerChange) {
    controls_->FindActionMap("Gameplay")->Enable();
    // Up and right together make (1,1), whose length is the square root of 2. Divided by that
    // length each axis becomes 0.7071, and the squares add up to 1 again.
    const float d = std::sqrt(0.5f);
    // notifies tells whether the step must add a notification; value is what the action must read
    // afterwards, on silent steps too.
    struct Step {
        const char* key;
        bool down;
        bool notifies;
        Vec2 value;
    };
    // Keys stay held from one row to the next, so a row's value depends on the rows before it and
    // rows cannot be moved or removed alone.
    const std::vector<Step> steps = {
        {"Up", true, true, {0, 1}},     {"Right", true, true, {d, d}}, // diagonal normalised
        {"Right", true, false, {d, d}},                                // no change, no notification
        {"W", true, false, {d, d}},     // another composite, not more actuated: still the arrows
        {"Up", false, true, {1, 0}},    // W (0,1) and arrows (1,0) are equally strong: first wins
        {"Right", false, true, {0, 1}}, // only W left
        {"W", false, true, {0, 0}},     // the return to zero is a notification too
        {"Left", true, true, {-1, 0}},  {"Right", true, true, {0, 0}}, // left and right cancel
        {"Left", false, true, {1, 0}},  {"Right", false, true, {0, 0}},
    };
    // Running total of notifications; nine of the eleven steps add one.
    size_t expected = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        auto& s = steps[i];
        Keyboard::SetKey(s.key, s.down);
        if (s.notifies) ++expected;
        std::string what = "step " + std::to_string(i) + " (" + s.key + ")";
        // An exact total catches duplicates as well as missing notifications. Stopping here on a
        // mismatch also keeps back() below from reading a notification of another step.
        ASSERT_EQ(rec_.values.size(), expected) << what;
        ExpectVec(gameplay_->ReadVector2(), s.value, what);
        if (s.notifies) ExpectVec(rec_.values.back(), s.value, what);
    }
    for (auto p : rec_.phases) EXPECT_EQ(p, InputActionPhase::Performed) << "pass-through notifies as performed";
}

TEST_F(ActionMapTest, GamepadHalfAxesPressAtHalfTiltAndUnplugReturnsToZero) {
    controls_->FindActionMap("Gameplay")->Enable();
    Gamepad::OnConnected(3, "Pad");
    Gamepad::OnAxis(3, "leftx", 0.4f); // below the press point
    EXPECT_TRUE(rec_.values.empty());
    Gamepad::OnAxis(3, "leftx", 0.7f);
    Gamepad::OnAxis(3, "leftx", 0.9f); // still just "pressed"
    // Three axis changes give one notification. 0.4 does not press the half-axis, 0.7 does, and
    // 0.9 changes nothing because a pressed part counts as a full 1 whatever its tilt.
    ASSERT_EQ(rec_.values.size(), 1u);
    ExpectVec(rec_.values.back(), {1, 0}, "stick right");
    Gamepad::OnAxis(3, "lefty", -0.8f); // the platform's y is down: -0.8 is up
    ASSERT_EQ(rec_.values.size(), 2u);
    // The stick still points right, so this is a diagonal; the check is about the sign of y being
    // flipped.
    EXPECT_GT(rec_.values.back().y, 0.f);
    Gamepad::OnButton(3, "dpleft", true); // as strong as the stick: the earlier binding (the d-pad) wins
    ASSERT_EQ(rec_.values.size(), 3u);
    // The tie comes from normalising: the stick's diagonal has length 1, the same as the d-pad's
    // (-1,0).
    ExpectVec(rec_.values.back(), {-1, 0}, "d-pad");
    // Unplugging releases the d-pad button and both stick directions, yet the listener must hear
    // of it once, not once per control.
    Gamepad::OnDisconnected(3);
    ASSERT_EQ(rec_.values.size(), 4u);
    ExpectVec(rec_.values.back(), {0, 0}, "pad gone");
}

TEST_F(ActionMapTest, MapsAndCopiesAreEnabledIndependently) {
    std::string error;
    // Parsing the same text again gives separate actions, though both assets listen to the same
    // shared keyboard.
    auto copy = InputActionAsset::FromJson(kControls, error);
    Recorder selection, copyRec;
    selection.Attach(controls_->FindAction("LevelSelection/Movement"));
    copyRec.Attach(copy->FindAction("Gameplay/Movement"));
    controls_->FindActionMap("Gameplay")->Enable();

    Keyboard::SetKey("D", true);
    EXPECT_EQ(rec_.values.size(), 1u);
    EXPECT_TRUE(selection.values.empty()) << "LevelSelection is disabled";
    EXPECT_TRUE(copyRec.values.empty()) << "a second copy has its own state";

    copy->Enable(); // a control already held counts at once
    ASSERT_EQ(copyRec.values.size(), 1u);
    ExpectVec(copyRec.values.back(), {1, 0}, "copy");

    controls_->FindActionMap("Gameplay")->Disable(); // held: cancelled back to zero, once
    ASSERT_EQ(rec_.values.size(), 2u);
    EXPECT_EQ(rec_.phases.back(), InputActionPhase::Canceled);
    ExpectVec(rec_.values.back(), {0, 0}, "cancel");
    Keyboard::SetKey("D", false);
    EXPECT_EQ(rec_.values.size(), 2u) << "a disabled map is silent";
    // The copy is still enabled, so the release of D reaches it as its second notification.
    EXPECT_EQ(copyRec.values.size(), 2u);

    // Removing a receiver by its identity (what SetCallbacks does) stops its notifications.
    for (auto* e : {&gameplay_->started, &gameplay_->performed, &gameplay_->canceled})
        e->RemoveListener(&rec_, "OnMovement");
    // This enables LevelSelection as well, so selection hears the A press, while rec_ stays at 2
    // because its listener is gone.
    controls_->Enable();
    Keyboard::SetKey("A", true);
    EXPECT_EQ(rec_.values.size(), 2u);
    EXPECT_EQ(selection.values.size(), 1u);
    copy.reset(); // disposed copies are no longer evaluated
    Keyboard::SetKey("A", false);
    // selection belongs to controls_, so destroying the copy must not stop it from hearing the
    // release.
    EXPECT_EQ(selection.values.size(), 2u);
}

TEST(ActionDefinitions, ABrokenDefinitionIsRefusedInPlainWords) {
    std::string error;
    // The text breaks off inside an object, so the parser itself fails before any map is looked
    // at.
    EXPECT_FALSE(InputActionAsset::FromJson(R"({"maps":[{"name":"M",)", error));
    EXPECT_NE(error.find("input actions: "), std::string::npos) << error;
    // The JSON library's own exception prefix must not leak into the message.
    EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
}

TEST(ActionTypes, ValueAndButtonPhases) {
    InputSystem::Reset();
    std::string error;
    // Ids, groups and processors are left out here, so the loader has to accept definitions
    // without them.
    auto asset = InputActionAsset::FromJson(R"({"maps":[{"name":"M","actions":[
        {"name":"Move","type":"Value"},{"name":"Jump","type":"Button"}],"bindings":[
        {"path":"<Keyboard>/space","action":"Jump"},
        {"path":"1DAxis","action":"Move","isComposite":true},
        {"name":"negative","path":"<Keyboard>/leftArrow","action":"Move","isPartOfComposite":true},
        {"name":"positive","path":"<Keyboard>/rightArrow","action":"Move","isPartOfComposite":true}]}]})",
                                            error);
    ASSERT_TRUE(asset) << error;
    std::vector<std::string> trace;
    // The action pointer is captured by value because the loop variable changes, while trace is
    // shared by reference so that events of both actions land in one ordered list.
    for (auto* a : asset->AllActions()) {
        a->started.AddListener([&, a](const InputActionContext& c) { trace.push_back(a->Name() + ".started"); });
        a->performed.AddListener([&, a](const InputActionContext& c) {
            // The values here are 1 and -1; the cast prints them as "1" and "-1" instead of
            // "1.000000".
            trace.push_back(a->Name() + ".performed " + std::to_string(static_cast<int>(c.ReadFloat())));
        });
        a->canceled.AddListener([&, a](const InputActionContext& c) { trace.push_back(a->Name() + ".canceled"); });
    }
    Keyboard::SetKey("Space", true); // held before enabling: not a press
    asset->Enable();
    // Ends a hold that did not start the action, so it leaves no trace; the next press and release
    // give the three Jump entries.
    Keyboard::SetKey("Space", false);
    Keyboard::SetKey("Space", true);
    Keyboard::SetKey("Space", false);
    Keyboard::SetKey("Right", true);
    // Left and Right cancel to 0, which ends the Move action. Releasing Right then leaves -1, so
    // the action starts afresh instead of performing again.
    Keyboard::SetKey("Left", true);
    Keyboard::SetKey("Right", false);
    Keyboard::SetKey("Left", false);
    EXPECT_EQ(trace, (std::vector<std::string>{"Jump.started", "Jump.performed 1", "Jump.canceled", "Move.started",
                                               "Move.performed 1", "Move.canceled", "Move.started", "Move.performed -1",
                                               "Move.canceled"}));
    InputSystem::Reset();
}

TEST(ActionLoading, BadDefinitionsAreReportedAndUnknownControlsSkipped) {
    std::string error;
    EXPECT_EQ(InputActionAsset::FromJson("{not json", error), nullptr);
    EXPECT_FALSE(error.empty());
    // This parses as JSON but has no maps; the message must name what is absent.
    EXPECT_EQ(InputActionAsset::FromJson(R"({"actions":[]})", error), nullptr);
    EXPECT_NE(error.find("maps"), std::string::npos);

    // Created before loading so that it catches the loader's warnings.
    LogCapture log;
    auto asset = InputActionAsset::FromJson(R"({"maps":[{"name":"M","actions":[{"name":"Fire","type":"Button"}],
        "bindings":[{"path":"<Joystick>/trigger","action":"Fire"},{"path":"<Keyboard>/space","action":"Fire"},
                    {"path":"<Keyboard>/x","action":"Nope"}]}]})",
                                            error);
    ASSERT_TRUE(asset);
    // One warning for the joystick path and one for the binding to the undeclared action "Nope".
    // Loading still succeeds, and Fire keeps its space binding.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2) << log.Dump();
    EXPECT_EQ(asset->FindAction("M/Fire")->BindingCount(), 1);
    EXPECT_EQ(asset->FindAction("Missing"), nullptr);
}

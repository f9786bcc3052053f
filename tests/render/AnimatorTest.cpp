/*
 * Drives an Animator through a small state machine written as JSON and checks what comes out: the
 * current state, the sprite shown, the object's position and the events delivered. The fixture
 * loads that controller into the asset database, puts a sprite renderer, an event probe and the
 * animator on one object, and steps the world in 0.02 s frames. Tests set parameters or call Play,
 * advance time, then compare the probe's list with the clip's event times. The remaining tests
 * load a controller from a file and check the number conversion behind integer parameters.
 */
#include "Engine/Render/Animator.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Render/SpriteRenderer.h"
#include <climits>
#include <cmath>
#include <gtest/gtest.h>

using namespace Engine;

namespace {
/// Records the animation events it receives, through a registered operation and through ReceiveEvent.
class EventProbe : public Behaviour {
public:
    // Holds the calls in arrival order, so comparing the whole list also catches extra, missing or
    // repeated events.
    std::vector<std::string> got;
    void OnLightning(const std::string& arg) { got.push_back("lightning:" + arg); }
    void Count(int n) { got.push_back("count:" + std::to_string(n)); }
    // Returning false reports the event as not handled; only the one name is accepted here.
    bool ReceiveEvent(const std::string& name, const std::string& arg) override {
        if (name != "JingleComplete_Callback") return false;
        got.push_back("jingle" + arg);
        return true;
    }
};
// JingleComplete_Callback is not registered as an operation, so it can reach the probe only
// through ReceiveEvent.
KELO_REGISTER_TYPE(EventProbe).Op("OnLightning", &EventProbe::OnLightning).Op("Count", &EventProbe::Count);

// Fills a controller from JSON text and hands it to the asset database under the given path. The
// database takes ownership; the returned pointer is for use until the database is cleared in
// TearDown. OnLoaded is called by hand, after Reflect has filled in the data.
AnimatorController* Controller(const std::string& path, const char* json) {
    auto c = std::make_unique<AnimatorController>();
    Json j = Json::parse(json);
    Archive ar(Archive::Mode::Read, &j, nullptr, path);
    c->Reflect(ar);
    auto* raw = static_cast<AnimatorController*>(AssetDatabase::Get().Add(path, std::move(c)));
    raw->OnLoaded();
    return raw;
}

// Event times are picked to fall between the moments the tests look. Strike lasts 0.6 s and fires
// at 0.1 and 0.45, with a sprite change at 0.3, so stops near 0.2, 0.4 and 0.7 each see a
// different result. Jingle's event sits exactly on the end of its clip, and Jingle has no
// transition of its own leading out.
const char* kCloud = R"({
  "parameters": [ {"name": "Strike", "type": "Trigger"}, {"name": "Burning", "type": "Bool"},
                  {"name": "HorizontalMovement", "type": "Int"} ],
  "clips": [
    {"name": "Idle", "length": 1, "loop": true, "frames": [ {"time": 0, "sprite": "builtin/circle"} ],
     "events": [ {"time": 0.5, "function": "Count", "arg": "7"} ]},
    {"name": "Strike", "length": 0.6, "loop": false,
     "frames": [ {"time": 0, "sprite": "builtin/star"}, {"time": 0.3, "sprite": "builtin/triangle"} ],
     "curves": [ {"property": "position.y", "keys": [ {"time": 0, "value": 0}, {"time": 0.6, "value": 3} ]} ],
     "events": [ {"time": 0.1, "function": "OnLightning", "arg": "begin"},
                 {"time": 0.45, "function": "OnLightning", "arg": "end"} ]},
    {"name": "Walk", "length": 1, "loop": true},
    {"name": "Burn", "length": 1, "loop": true},
    {"name": "Jingle", "length": 0.5, "loop": false, "events": [ {"time": 0.5, "function": "JingleComplete_Callback"} ]}
  ],
  "states": [ {"name": "Idle", "clip": "Idle"}, {"name": "Strike", "clip": "Strike"}, {"name": "Walk", "clip": "Walk"},
              {"name": "Burn", "clip": "Burn"}, {"name": "Jingle", "clip": "Jingle"} ],
  "defaultState": "Idle",
  "transitions": [
    {"from": "Any", "to": "Strike", "conditions": [ {"parameter": "Strike", "mode": "If"} ]},
    {"from": "Strike", "to": "Idle", "hasExitTime": true, "exitTime": 1},
    {"from": "Idle", "to": "Walk", "conditions": [ {"parameter": "HorizontalMovement", "mode": "NotEqual", "threshold": 0} ]},
    {"from": "Walk", "to": "Idle", "conditions": [ {"parameter": "HorizontalMovement", "mode": "Equals", "threshold": 0} ]},
    {"from": "Idle", "to": "Burn", "conditions": [ {"parameter": "Burning", "mode": "If"} ]},
    {"from": "Burn", "to": "Idle", "conditions": [ {"parameter": "Burning", "mode": "IfNot"} ]}
  ]
})";

class AnimatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Time is shared by the whole test program, so it is reset before each world starts.
        Time::Reset();
        controller = Controller("test/animators/Cloud", kCloud);
        go = world.CreateObject("Cloud");
        sprite = go->AddComponent<SpriteRenderer>();
        probe = go->AddComponent<EventProbe>();
        animator = go->AddComponent<Animator>();
        animator->SetController(controller);
    }
    void TearDown() override { AssetDatabase::Get().Clear(); }
    void Run(float seconds) { world.RunFor(seconds, 0.02f); }

    World world;
    AnimatorController* controller = nullptr;
    GameObject* go = nullptr;
    SpriteRenderer* sprite = nullptr;
    EventProbe* probe = nullptr;
    Animator* animator = nullptr;
};
} // namespace

TEST_F(AnimatorFixture, TriggerPlaysStrikeWithItsEventsThenExitTimeReturnsToIdle) {
    // Stops well before Idle's Count event at 0.5, so the probe's list is still empty when Strike
    // begins.
    Run(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_EQ(sprite->GetSprite(), AssetDatabase::Get().Load<Sprite>("builtin/circle"));
    animator->SetTrigger("Strike");
    Run(0.2f);
    EXPECT_EQ(animator->CurrentStateName(), "Strike");
    EXPECT_EQ(probe->got, (std::vector<std::string>{"lightning:begin"}));
    EXPECT_EQ(sprite->GetSprite(), AssetDatabase::Get().Load<Sprite>("builtin/star"));
    // About 0.4 s into Strike: past the sprite change at 0.3 but before the second event at 0.45.
    // The y curve runs from 0 to 3 over 0.6 s, so two thirds of the way along it must be above 1.
    Run(0.2f);
    EXPECT_EQ(sprite->GetSprite(), AssetDatabase::Get().Load<Sprite>("builtin/triangle"));
    EXPECT_GT(go->transform().Position().y, 1.0f); // the transform curve moves the object
    // Brings the total to about 0.7 s, past the 0.6 s clip, so the exit-time transition has fired.
    // Idle has then run only about 0.1 s, too short to add a Count event to the list.
    Run(0.3f);
    // The trigger was used up: after the clip the state returns to Idle and stays there.
    EXPECT_EQ(probe->got, (std::vector<std::string>{"lightning:begin", "lightning:end"}));
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    Run(0.3f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

// The -1 step tells NotEqual from a greater-than test: Walk must hold, because only 0 leads back.
// The value returns to 0 before Burning is set because Burn can be entered only from Idle.
TEST_F(AnimatorFixture, BoolAndIntConditionsGoAndComeBack) {
    struct Step {
        const char* param;
        int value;
        const char* state;
    };
    // Int first, then bool; each change is seen on the next frame.
    for (Step s : {Step{"HorizontalMovement", 1, "Walk"}, Step{"HorizontalMovement", -1, "Walk"},
                   Step{"HorizontalMovement", 0, "Idle"}, Step{"Burning", 1, "Burn"}, Step{"Burning", 0, "Idle"}}) {
        if (std::string(s.param) == "Burning")
            animator->SetBool(s.param, s.value != 0);
        else
            animator->SetInteger(s.param, s.value);
        world.Tick(0.02f);
        EXPECT_EQ(animator->CurrentStateName(), s.state) << s.param << "=" << s.value;
    }
}

TEST_F(AnimatorFixture, LoopingClipFiresItsEventOncePerPass) {
    // The next pass would fire at 2.5, so 2.3 leaves room on both sides for the 0.02 s steps.
    Run(2.3f); // passes through 0.5, 1.5
    EXPECT_EQ(probe->got, (std::vector<std::string>{"count:7", "count:7"}));
}

TEST_F(AnimatorFixture, PlayByNameAndEventThroughReceiveEvent) {
    animator->Play("Jingle");
    // Checked with no tick in between: Play switches state at once.
    EXPECT_EQ(animator->CurrentStateName(), "Jingle");
    // Runs past 0.5 to show that an event on the very end of a non-looping clip still fires, and
    // only once. The JSON gives it no arg, so the probe records "jingle" with nothing after it.
    Run(0.6f);
    EXPECT_EQ(probe->got, (std::vector<std::string>{"jingle"}));
    LogCapture log;
    animator->Play("NoSuchState");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on Cloud: no state named 'NoSuchState'"));
    // A failed Play leaves the current state as it was.
    EXPECT_EQ(animator->CurrentStateName(), "Jingle");
}

TEST_F(AnimatorFixture, UnknownParameterWarnsOnceAndEventWithoutReceiverIsReported) {
    LogCapture log;
    animator->SetBool("Grounded", true);
    animator->SetBool("Grounded", true);
    EXPECT_EQ(log.Count("parameter 'Grounded' does not exist"), 1);
    // The probe is the only receiver; without it the event has nowhere to go.
    world.Destroy(probe);
    // Finishes the frame so that the destroyed probe is gone before Strike reaches its event at
    // 0.1.
    world.EndFrame();
    animator->SetTrigger("Strike");
    Run(0.2f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animation event 'OnLightning' on Cloud has no receiver"));
}

// Strike has run for only about 0.1 of its 0.6 s and no tick follows the toggle, so the return to
// Idle cannot come from the exit-time transition.
TEST_F(AnimatorFixture, ReenabledAnimatorStartsOverInItsDefaultState) {
    animator->SetTrigger("Strike");
    Run(0.1f);
    ASSERT_EQ(animator->CurrentStateName(), "Strike");
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("Strike"));
}

TEST(AnimatorAsset, LoadsFromTheDemoJsonFile) {
    auto* c = AssetDatabase::Get().Load<AnimatorController>("render/animators/DemoHopper");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->states.size(), 2u);
    EXPECT_GE(c->StateIndex("Hop"), 0);
    ASSERT_NE(c->FindClip("Idle"), nullptr);
    EXPECT_NEAR(c->FindClip("Idle")->Length(), 3.f / 8, 1e-5);
    EXPECT_EQ(c->FindClip("Idle")->frames[1].sprite.Get(), AssetDatabase::Get().Load<Sprite>("builtin/star"));
    // This test does not use the fixture, so it clears the shared database itself.
    AssetDatabase::Get().Clear();
}

// Numbers from data or from floats reach int fields through one saturating conversion: a plain cast
// of an out-of-range value is undefined (the clang sanitizer run reports it).
TEST(SaturatingConversion, OutOfRangeNumbersBecomeTheNearestIntAndNaNZero) {
    // toward is the result of dropping the fraction, rounded that of going to the nearest int: 2.6
    // gives 2 and 3. The halves 2.5 and -2.5 round to 2 and -2, not away from zero.
    struct Case {
        double in;
        int toward, rounded;
    } cases[] = {
        {2.5, 2, 2},
        {-2.5, -2, -2},
        {2.6, 2, 3},
        {-0.4, 0, 0},
        {1e20, INT_MAX, INT_MAX},
        {-1e20, INT_MIN, INT_MIN},
        {HUGE_VAL, INT_MAX, INT_MAX},
        {-HUGE_VAL, INT_MIN, INT_MIN},
        {std::nan(""), 0, 0},
        {2147483647.0, INT_MAX, INT_MAX},
    };
    for (auto c : cases) {
        EXPECT_EQ(Mathf::SaturateToInt(c.in), c.toward) << c.in;
        // The cast to float matters for the last case: 2147483647 has no exact float and becomes
        // 2147483648, one above INT_MAX, so the rounding path has to saturate there too.
        EXPECT_EQ(Mathf::RoundToInt(static_cast<float>(c.in)), c.rounded) << c.in;
    }
}

// The parameter is declared as Int in the JSON, yet SetFloat is accepted and GetInteger gives the
// nearest int. No tick runs, so no transition is involved.
TEST_F(AnimatorFixture, AFloatParameterReadAsAnIntegerSaturates) {
    animator->SetFloat("HorizontalMovement", 1e20f);
    EXPECT_EQ(animator->GetInteger("HorizontalMovement"), INT_MAX);
    animator->SetFloat("HorizontalMovement", -1e20f);
    EXPECT_EQ(animator->GetInteger("HorizontalMovement"), INT_MIN);
}

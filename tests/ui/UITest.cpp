/*
 * Plays scripted pointer, keyboard and gamepad input against a real World and checks how the UI
 * reacts. The fixture builds an event system, a canvas and a Counter that button callbacks raise
 * by name; tests add elements with Element and MakeButton, feed events with Play, then read the
 * counters. Those counters are not cleared between plays, so expected values are running totals
 * within a test. The last test stands apart: it builds its own world, loads a saved scene and
 * plays a script from disk.
 */
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/PointerEventTrigger.h"
#include "Engine/UI/RectTransform.h"
#include <gtest/gtest.h>

using namespace Engine;

namespace {
/// Counts authored callbacks and pointer hooks on its object.
class Counter : public Behaviour {
public:
    void Count() { ++calls; }
    void OnPointerDown(const PointerEventData&) override { ++downs; }
    void OnPointerClick(const PointerEventData& e) override {
        ++clicks;
        lastWorld = e.worldPosition;
    }
    int calls = 0, downs = 0, clicks = 0;
    Vec2 lastWorld;
};
// Callback entries name their target as a string, so the "Count" given to AddEntry has to match
// the name registered here.
KELO_REGISTER_TYPE_AS(Counter, "UITestCounter").Op("Count", &Counter::Count);

// world_ owns the objects; the raw pointers are borrowed and must not be used once TearDown has
// cleared it.
class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time, input and screen size are global state. They are set before the world is built,
        // because a screen size left by an earlier test would change the canvas scale.
        Time::Reset();
        InputSystem::Reset();
        Screen::SetSize(1920, 1080);
        world_.CreateObject("EventSystem")->AddComponent<EventSystem>();
        canvasGo_ = world_.CreateObject("Canvas");
        canvas_ = canvasGo_->AddComponent<Canvas>();
        canvasGo_->AddComponent<RectTransform>();
        receiver_ = world_.CreateObject("Receiver")->AddComponent<Counter>();
    }
    void TearDown() override {
        world_.Clear();
        InputSystem::Reset();
    }
    /// A UI element with an image, centred at (cx, cy) of the canvas in reference units.
    GameObject* Element(const char* name, Vec2 center, Vec2 size, Transform* parent = nullptr) {
        auto* go = world_.CreateObject(name, parent ? parent : &canvasGo_->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // Both anchors sit on the parent's lower left corner, so the anchored position is a plain
        // offset from it and the size delta is the full size. A centre of {960, 540} with size
        // {300, 100} covers x 810 to 1110 and y 490 to 590.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(center);
        go->AddComponent<Image>();
        return go;
    }
    Button* MakeButton(Vec2 center) {
        auto* b = Element("Button", center, {300, 100})->AddComponent<Button>();
        // All buttons made here share one receiver, so its count tells how many clicks arrived but
        // not which button sent them.
        b->onClick.AddEntry(receiver_, "Count");
        return b;
    }
    /// Runs frames of a script: input frame, delivery, world tick.
    void Play(const std::string& json, int frames) {
        // Frame numbers start again at 0 with each call, and events at or past the given frame
        // count are not delivered. A Tap releases on frame 3, so it needs at least 4 frames.
        ScriptedInput script;
        std::string error;
        // A failed assertion returns from Play alone; the calling test still goes on to its own
        // checks.
        ASSERT_TRUE(script.LoadJson(Json::parse(json), error)) << error;
        for (int f = 0; f < frames; ++f) {
            InputSystem::BeginFrame();
            script.Deliver(f);
            world_.Tick(1.f / 60.f);
        }
    }
    // Coordinates are fractions of the screen, so the same tap fits any screen size. Press on
    // frame 1 and release on frame 3 leave one frame with the pointer held.
    static std::string Tap(float x, float y, const char* device = "touch") {
        std::string pos =
            R"("x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(,"device":")" + device + "\"";
        return R"({"events":[{"frame":1,"pointer":"down",)" + pos + R"(},{"frame":3,"pointer":"up",)" + pos + "}]}";
    }
    /// A box collider in the world under the screen centre, seen by an orthographic camera.
    Counter* WorldTarget() {
        // The camera sits on the z axis and the collider is 2 units square around the origin, so a
        // tap at (0.5, 0.5) meets its middle. The Counter goes on the collider's own object to
        // receive the pointer hooks.
        auto* cam = world_.CreateObject("Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        auto* station = world_.CreateObject("Station");
        station->AddComponent<BoxCollider2D>()->SetSize({2, 2});
        world_.StepPhysics();
        return station->AddComponent<Counter>();
    }
    World world_;
    GameObject* canvasGo_ = nullptr;
    Canvas* canvas_ = nullptr;
    Counter* receiver_ = nullptr;
};
} // namespace

TEST_F(UITest, ScreenCanvasScalesFromTheReferenceResolution) {
    // screen size, match → scale factor
    struct Case {
        int w, h;
        float match, scale;
    };
    // The match value blends the axis ratios as powers: (w/1920)^(1-match) * (h/1080)^match. For
    // 3840x1080 at 0.5 that is 2^0.5 * 1^0.5 = 1.41421, where a plain average would give 1.5. The
    // 1280x1080 rows show the two ends: 0 follows the width, 1 the height.
    for (auto c : std::vector<Case>{{1920, 1080, 0.5f, 1},
                                    {960, 540, 0.5f, 0.5f},
                                    {1280, 1080, 0, 2.f / 3},
                                    {1280, 1080, 1, 1},
                                    {3840, 1080, 0.5f, 1.41421f}}) {
        Screen::SetSize(c.w, c.h);
        canvas_->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas_->ScaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
    Screen::SetSize(1280, 720); // 16:9 at 2/3 scale: the canvas is still 1920x1080 units
    UIRect root = canvasGo_->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_NEAR(root.max.x, 1920, 1e-3f);
    EXPECT_NEAR(root.max.y, 1080, 1e-3f);

    // Anchors stretch with the parent, the pivot places the size, the scale grows about the pivot.
    auto* panel = world_.CreateObject("Panel", &canvasGo_->transform());
    auto* prt = panel->AddComponent<RectTransform>();
    // The anchors span x 960 to 1920 and the full height. The negative size delta shrinks that:
    // 960 - 100 = 860 wide around 1440 gives 1010 to 1870, and 1080 - 200 = 880 high gives 100 to
    // 980.
    prt->SetAnchors({0.5f, 0}, {1, 1});
    prt->SetSizeDelta({-100, -200});
    prt->SetAnchoredPosition({0, 0});
    UIRect r = prt->CanvasRect();
    EXPECT_NEAR(r.min.x, 1010, 1e-3f);
    EXPECT_NEAR(r.max.x, 1870, 1e-3f);
    EXPECT_NEAR(r.min.y, 100, 1e-3f);
    auto* child = world_.CreateObject("Child", &panel->transform());
    auto* crt = child->AddComponent<RectTransform>();
    // Anchor and pivot are both the top right corner, so the child hangs from the panel's (1870,
    // 980), moved by -10 to (1860, 970). Scale 2 makes it 400 by 100, growing left and down to
    // (1460, 870).
    crt->SetAnchors({1, 1}, {1, 1});
    crt->SetPivot({1, 1});
    crt->SetSizeDelta({200, 50});
    crt->SetAnchoredPosition({-10, -10});
    child->transform().SetLocalScale({2, 2, 1});
    UIRect cr = crt->CanvasRect();
    EXPECT_NEAR(cr.max.x, 1860, 1e-3f);
    EXPECT_NEAR(cr.max.y, 970, 1e-3f);
    EXPECT_NEAR(cr.min.x, 1460, 1e-3f);
    EXPECT_NEAR(cr.min.y, 870, 1e-3f);
}

TEST_F(UITest, ScriptedTapOnAButtonRunsItsCallbackListOnce) {
    MakeButton({960, 540});
    // Also at a smaller screen: the pointer's fractions map through the canvas scale.
    Screen::SetSize(1280, 720);
    // The tap is at pixel (640, 360); divided by the scale of 2/3 that is (960, 540), the button's
    // centre.
    Play(Tap(0.5f, 0.5f), 6);
    EXPECT_EQ(receiver_->calls, 1);
    Play(Tap(0.5f, 0.5f, "mouse"), 6);
    EXPECT_EQ(receiver_->calls, 2) << "the mouse clicks as a finger does";

    // Pressed on the button, released elsewhere: no click.
    Play(R"({"events":[{"frame":1,"pointer":"down","x":0.5,"y":0.5},{"frame":2,"pointer":"move","x":0.1,"y":0.1},
                       {"frame":3,"pointer":"up","x":0.1,"y":0.1}]})",
         5);
    EXPECT_EQ(receiver_->calls, 2);
    // A tap outside: nothing.
    Play(Tap(0.9f, 0.9f), 5);
    EXPECT_EQ(receiver_->calls, 2);
}

TEST_F(UITest, CanvasGroupsBlockOrLetThePointerThrough) {
    Counter* station = WorldTarget();
    auto* group = Element("Group", {960, 540}, {1920, 1080});
    // The group's image covers the whole canvas and would catch the pointer itself, so it is taken
    // out and the button alone decides what reaches the station behind it.
    group->GetComponent<Image>()->SetPointerTarget(false);
    auto* cg = group->AddComponent<CanvasGroup>();
    Button* b = MakeButton({960, 540});
    // The group's rectangle equals the canvas, so (960, 540) is the same point under either
    // parent.
    b->transform().SetParent(&group->transform());

    cg->SetInteractable(false);
    Play(Tap(0.5f, 0.5f), 5);
    EXPECT_EQ(receiver_->calls, 0) << "not interactable: no click";
    EXPECT_EQ(station->clicks, 0) << "but the button still catches the pointer";

    // Input is applied by hand with no world tick, as the question is just whether the pointer is
    // over UI now. This press has no release, so Reset drops it before the next script.
    InputSystem::BeginFrame();
    InputSystem::Apply({0, ScriptedInputEvent::Kind::Pointer, "down", false, 0.5f, 0.5f}, false);
    EXPECT_TRUE(EventSystem::Current()->IsPointerOverUI());
    InputSystem::Reset();

    cg->SetInteractable(true);
    cg->SetBlocksPointer(false);
    Play(Tap(0.5f, 0.5f), 5);
    EXPECT_EQ(receiver_->calls, 0);
    EXPECT_EQ(station->clicks, 1) << "a group that does not block lets the pointer reach the world";

    cg->SetBlocksPointer(true);
    Play(Tap(0.5f, 0.5f), 5);
    EXPECT_EQ(receiver_->calls, 1);
    EXPECT_EQ(station->clicks, 1);
}

TEST_F(UITest, PointerReachesAWorldColliderWhenNoUIIsOverIt) {
    Counter* station = WorldTarget();
    // This button covers x 50 to 350 and y 150 to 250, so the tap passes because of where it
    // lands, not because there is no UI at all.
    MakeButton({200, 200}); // elsewhere on screen
    Play(Tap(0.5f, 0.5f), 5);
    EXPECT_EQ(station->downs, 1);
    EXPECT_EQ(station->clicks, 1);
    EXPECT_NEAR(station->lastWorld.x, 0, 0.05f);
    EXPECT_EQ(receiver_->calls, 0);
    Play(Tap(0.95f, 0.5f), 5); // off the collider
    EXPECT_EQ(station->clicks, 1);

    // A pointer-event trigger on a world object runs its lists.
    auto* trigger = station->gameObject().AddComponent<PointerEventTrigger>();
    trigger->onPointerClick.AddEntry(receiver_, "Count");
    Play(Tap(0.5f, 0.5f), 5);
    EXPECT_EQ(receiver_->calls, 1);
}

TEST_F(UITest, InputFieldTakesTextAndEndsOnReturnInThatFrame) {
    auto* go = Element("Field", {960, 540}, {600, 80});
    auto* label = world_.CreateObject("Text", &go->transform());
    label->AddComponent<RectTransform>();
    auto* text = label->AddComponent<Text>();
    auto* field = go->AddComponent<InputField>();
    field->SetTextComponent(text);
    field->SetMasked(true);
    field->SetCharacterLimit(6);
    std::vector<std::string> ends;
    bool returnSeen = false;
    // The listener reads the keyboard while it runs, so the flag becomes true only if the edit
    // ends in the very frame the key went down.
    field->endEdited.AddListener([&](const std::string& t) {
        ends.push_back(t);
        returnSeen = Keyboard::GetKeyDown("Return") || Keyboard::GetKeyDown("Keypad Enter");
    });
    int submits = 0;
    field->submitted.AddListener([&](const std::string&) { ++submits; });

    // The click gives focus, "Zoë" is typed and Backspace leaves "Zo". Adding "é1234" would make
    // seven letters, so the limit of 6 drops the 4. The result takes 7 bytes in UTF-8, which shows
    // that limit, Backspace and mask count letters, not bytes.
    Play(R"({"events":[{"frame":1,"pointer":"down","x":0.5,"y":0.5},{"frame":1,"pointer":"up","x":0.5,"y":0.5},
        {"frame":2,"text":"Zoë"},{"frame":3,"key":"Backspace","down":true},{"frame":4,"key":"Backspace","down":false},
        {"frame":4,"text":"é1234"},{"frame":5,"key":"Keypad Enter","down":true}]})",
         7);
    EXPECT_EQ(field->GetText(), "Zoé123") << "typed, corrected, cut at six letters";
    EXPECT_EQ(text->GetText(), "******");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(submits, 1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(returnSeen) << "the end-of-edit listener sees the Enter key of that frame";

    // Escape gives back the text the edit started with.
    InputSystem::Reset();
    Play(R"({"events":[{"frame":1,"pointer":"down","x":0.5,"y":0.5},{"frame":1,"pointer":"up","x":0.5,"y":0.5},
        {"frame":2,"key":"Backspace","down":true},{"frame":3,"key":"Escape","down":true}]})",
         5);
    // Backspace had cut the text to "Zoé12". Leaving by Escape still calls endEdited, hence two
    // ends, but not submitted.
    EXPECT_EQ(field->GetText(), "Zoé123");
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_EQ(submits, 1);
}

TEST_F(UITest, KeyboardAndGamepadMoveTheSelectionAndSubmit) {
    // Three buttons stand in a column at x = 960, with a fourth to the right of the middle one. No
    // links are set, so neighbours follow from the positions; y grows upwards, so 700 is the top.
    Button* top = MakeButton({960, 700});
    Button* mid = MakeButton({960, 540});
    Button* bottom = MakeButton({960, 380});
    Button* right = MakeButton({1500, 540});
    mid->Select();
    EXPECT_EQ(EventSystem::Current()->CurrentSelected(), mid);
    Play(R"({"events":[{"frame":0,"key":"Down","down":true},{"frame":1,"key":"Down","down":false}]})", 2);
    EXPECT_EQ(EventSystem::Current()->CurrentSelected(), bottom);
    // A negative value means up. The stick stays pushed for two frames, and if the second counted
    // as a new push the selection would go on from mid to top.
    Play(R"({"events":[{"frame":0,"gamepad":"lefty","value":-1.0},{"frame":1,"gamepad":"lefty","value":-0.9},
                       {"frame":2,"gamepad":"lefty","value":0.0}]})",
         3);
    EXPECT_EQ(EventSystem::Current()->CurrentSelected(), mid) << "one step per push of the stick";
    EXPECT_EQ(mid->FindSelectableOnUp(), top);
    EXPECT_EQ(mid->FindSelectableOnRight(), right);
    // The other buttons share x = 960, so once this one is skipped nothing is left to the right
    // and the search gives null.
    right->SetInteractable(false);
    EXPECT_EQ(mid->FindSelectableOnRight(), nullptr) << "not interactable: skipped";

    Play(R"({"events":[{"frame":0,"gamepad":"a","down":true}]})", 1);
    EXPECT_EQ(receiver_->calls, 1) << "the gamepad's bottom button submits";
    mid->SetInteractable(false);
    Play(R"({"events":[{"frame":0,"key":"Return","down":true}]})", 1);
    EXPECT_EQ(receiver_->calls, 1);
}

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/UI/Text.h"

// This test does not use the fixture, so it sets up and clears the global state itself. The null
// audio backend is chosen before the scene loads its sounds.
TEST(UIDemoScene, ScriptedSessionClicksTypesAndSubmits) {
    Time::Reset();
    InputSystem::Reset();
    Screen::SetSize(1280, 720);
    AudioEngine::Get().UseNullBackend();
    World world;
    SceneManager::Attach(world);
    ASSERT_TRUE(SceneManager::LoadSceneNow("UIDemo"));
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.LoadFile(std::string(KELO_SOURCE_ASSETS_DIR) + "/input/UIDemo.json", error)) << error;
    Text* status = nullptr;
    for (auto* t : world.FindObjectsOfType<Text>())
        if (t->gameObject().Name() == "Status") status = t;
    auto* sound = world.FindObjectOfType<AudioSource>();
    ASSERT_TRUE(status && sound);
    auto* field = world.FindObjectOfType<InputField>();
    for (long long f = 0; f < 60; ++f) {
        InputSystem::BeginFrame();
        script.Deliver(f);
        world.Tick(1.f / 60.f);
        // Checked in the middle of the run because the label is reused: by the end it reads
        // "Hello!" and the click message is gone.
        if (f == 12) {
            EXPECT_EQ(status->GetText(), "Clicked!");
            EXPECT_TRUE(sound->IsPlaying()) << "the click sound plays";
        }
    }
    EXPECT_EQ(field->GetText(), "Zoë");
    EXPECT_EQ(status->GetText(), "Hello!");
    world.Clear();
    InputSystem::Reset();
}

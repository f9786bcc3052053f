/*
 * Covers the small helpers of the toolkit: key-driven components, vibration, delayed calls, scene
 * and prefab loading, and the extension functions for masks, collections, colours, vectors and
 * events. Tests that depend on keys, frames or the platform share a fixture that feeds one key
 * state per frame and puts the global state back afterwards. The others call the helpers directly
 * and build a world or temporary assets only where they need them. Keyboard, platform, log, random
 * source and scene manager are all process-wide, so what a test changes there can reach the next
 * one unless it is reset.
 */
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/World.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Platform/DesktopPlatformBackend.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Scenes/SceneLoader.h"
#include "Engine/Scenes/SceneManager.h"
#include "ZelmLib/AndroidBack/AndroidBackEvent.h"
#include "ZelmLib/Utils/AndroidVibrator.h"
#include "ZelmLib/Utils/CheatCodeInput.h"
#include "ZelmLib/Utils/CollectionExtensions.h"
#include "ZelmLib/Utils/ColorExtensions.h"
#include "ZelmLib/Utils/ComponentExtensions.h"
#include "ZelmLib/Utils/EventTriggerExtensions.h"
#include "ZelmLib/Utils/GameDebug.h"
#include "ZelmLib/Utils/LayerMaskExtensions.h"
#include "ZelmLib/Utils/PlatformDependentState.h"
#include "ZelmLib/Utils/PrefabUtils.h"
#include "ZelmLib/Utils/PrimitiveExtensions.h"
#include "ZelmLib/Utils/SerializedSceneReference.h"
#include "ZelmLib/Utils/VectorExtensions.h"
#include "core/TestSupport.h"
#include <gtest/gtest.h>
#include <set>

using namespace ZelmLib;

namespace {

class KeyedWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetConsoleEnabled(false);
        Engine::Keyboard::Reset();
        Engine::Time::Reset();
    }
    void TearDown() override {
        world_.Clear();
        Engine::Keyboard::Reset();
        Engine::Platform::SetFlagsForTests(false, false, true);
        // A backend set by a test may hold a callback that refers to that test's locals, which are
        // gone by now, so it must not stay installed.
        Engine::Platform::SetBackend(nullptr);
        Engine::Log::SetConsoleEnabled(true);
    }
    // The order matters: the tick has to see a key as newly pressed, and BeginFrame then ages that
    // press. Called the other way round, the press would be over before any component looked at
    // it.
    void Frame() {
        world_.Tick(1.f / 60);
        Engine::Keyboard::BeginFrame();
    }
    // Each character is held for one frame and released for one, so a doubled letter such as "kk"
    // arrives as two separate presses.
    void Type(const std::string& keys) {
        for (char c : keys) {
            std::string k(1, c);
            Engine::Keyboard::SetKey(k, true);
            Frame();
            Engine::Keyboard::SetKey(k, false);
            Frame();
        }
    }
    Engine::World world_;
};

} // namespace

TEST_F(KeyedWorld, CheatCodeFiresOnceWhenTypedInARow) {
    auto* go = world_.CreateObject("Cheats");
    auto* input = go->AddComponent<CheatCodeInput>();
    ASSERT_EQ(input->cheatCodes.size(), 1u);
    EXPECT_EQ(input->cheatCodes[0].code, "KWOMB");
    int fired = 0;
    input->cheatCodes[0].onCodeEnter.AddListener([&] { ++fired; });
    Engine::LogCapture log;

    // Lower-case keys match the upper-case code. After firing, the index is back at 0, so the code
    // can be entered again.
    Type("kwomb");
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(log.Count("KWOMB code entered."), 1);
    EXPECT_EQ(input->cheatCodes[0].inputIndex, 0);

    // Here "k" and "w" advance the code, "x" sends it back to the start, and "omb" finds it
    // waiting for "k" again.
    Type("kwxomb"); // a wrong third letter
    Type("kkwomb"); // the wrong key is not a new first letter: "k" then "k" restarts, "womb" is not the code
    EXPECT_EQ(fired, 1);
    Type("kwomb");
    EXPECT_EQ(fired, 2);
}

TEST_F(KeyedWorld, TwoCodesAreTrackedIndependently) {
    auto* go = world_.CreateObject("Cheats");
    auto* input = go->AddComponent<CheatCodeInput>();
    input->cheatCodes.clear();
    input->cheatCodes.push_back({"AB", {}, 0});
    input->cheatCodes.push_back({"BA1", {}, 0});
    std::vector<std::string> fired;
    input->cheatCodes[0].onCodeEnter.AddListener([&] { fired.push_back("AB"); });
    input->cheatCodes[1].onCodeEnter.AddListener([&] { fired.push_back("BA1"); });
    // The first code fires on the second key. The second one skips the leading "a", then takes
    // "b", "a" and "1"; the "b" that completes AB also begins BA1, so neither code may use up a
    // key.
    Type("aba1");
    EXPECT_EQ(fired, (std::vector<std::string>{"AB", "BA1"}));
    // The awaited character is reported in lower case, the form in which the keys arrive, although
    // the code is stored in capitals.
    EXPECT_EQ(input->cheatCodes[1].CurrentAwaitedChar(), "b");

    input->editorOnly = true; // never listened for outside the editor
    Type("ab");
    // Typing "ab" would have completed the first code again, so an unchanged count shows that the
    // component has stopped listening.
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(KeyedWorld, BackButtonActsOnAndroidOrWhenEscapeIsAllowed) {
    auto* go = world_.CreateObject("Back");
    auto* back = go->AddComponent<AndroidBack::AndroidBackEvent>();
    int pressed = 0;
    back->onAndroidBackButtonDown.AddListener([&] { ++pressed; });
    Type("\x1b"); // not a key name: nothing
    Engine::Keyboard::SetKey("escape", true);
    Frame();
    Engine::Keyboard::SetKey("escape", false);
    Frame();
    EXPECT_EQ(pressed, 0); // desktop, escOnAnyPlatform off

    back->escOnAnyPlatform = true;
    Engine::Keyboard::SetKey("escape", true);
    Frame();
    Frame(); // held: one press only
    Engine::Keyboard::SetKey("escape", false);
    Frame();
    EXPECT_EQ(pressed, 1);

    back->escOnAnyPlatform = false;
    Engine::Platform::SetFlagsForTests(true, false, false); // a phone build
    Engine::Keyboard::SetKey("escape", true);
    // On a phone build the back key counts even with escOnAnyPlatform off. The key stays down
    // here, and TearDown releases it by resetting the keyboard.
    Frame();
    EXPECT_EQ(pressed, 2);

    Engine::LogCapture log;
    // With this flag on, the action sends the app to the background in place of raising the event,
    // so the listener count must not move.
    back->justExitTheApp = true;
    back->InvokeEventAction();
    EXPECT_EQ(pressed, 2);
    EXPECT_TRUE(log.ContainsPart("goes to the background"));
}

TEST_F(KeyedWorld, OneBackButtonPressFiresTheBackEventOnce) {
    auto* back = world_.CreateObject("Back")->AddComponent<AndroidBack::AndroidBackEvent>();
    back->escOnAnyPlatform = true;
    int pressed = 0;
    back->onAndroidBackButtonDown.AddListener([&] { ++pressed; });
    Engine::Keyboard::SetKey("Escape", true);
    // The press is visible as soon as the key is set, before any frame has run, and it lasts until
    // the frame ends.
    EXPECT_TRUE(Engine::Platform::BackButtonPressed());
    Frame();
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(Engine::Platform::BackButtonPressed()) << "held is not pressed again";
    Frame();
    Frame();
    EXPECT_EQ(pressed, 1);
    // A frame with the key up has to lie between two presses, or the second would count as the
    // first still being held.
    Engine::Keyboard::SetKey("Escape", false);
    Frame();
    Engine::Keyboard::SetKey("Escape", true);
    Frame();
    EXPECT_EQ(pressed, 2);
}

TEST_F(KeyedWorld, VibratorLogsAndRumblesThroughThePlatform) {
    std::vector<int> rumbles;
    // The callback plays the part of the gamepad: it notes the length in milliseconds and reports
    // success. The strength is ignored.
    Engine::Platform::SetBackend(std::make_unique<Engine::DesktopPlatformBackend>([&](float, int ms) {
        rumbles.push_back(ms);
        return true;
    }));
    Engine::LogCapture log;
    // The request counter is shared by the whole process and earlier tests may have raised it, so
    // only the difference is compared.
    int before = AndroidVibrator::Requests();
    AndroidVibrator::Vibrate(33);
    AndroidVibrator::Vibrate({0, 100, 50, 200}, -1);
    AndroidVibrator::Vibrate(0);
    EXPECT_EQ(AndroidVibrator::Requests() - before, 3);
    EXPECT_TRUE(log.Contains("Vibrate(33 ms)"));
    EXPECT_TRUE(log.Contains("Vibrate([0, 100, 50, 200], repeat -1)"));
    EXPECT_TRUE(log.Contains("Vibrate(0 ms)"));
    // The pattern alternates pauses and pulses, starting with a pause: 0 off, 100 on, 50 off, 200
    // on. Only the pulses count towards the single rumble, 100 + 200 = 300.
    EXPECT_EQ(rumbles, (std::vector<int>{33, 300})) << "a zero-length request is logged but rumbles nothing";
}

TEST_F(KeyedWorld, PlatformDependentStateFollowsTheBuildTarget) {
    // The flags have to be set while the object is still inactive, because the component decides
    // on waking whether its object stays on.
    auto make = [&](bool standalone, bool android) {
        auto* go = world_.CreateObject("Thing");
        go->SetActive(false);
        auto* s = go->AddComponent<PlatformDependentState>();
        s->standalone = standalone;
        s->android = android;
        go->SetActive(true);
        return go;
    };
    EXPECT_TRUE(make(true, false)->ActiveSelf());
    EXPECT_FALSE(make(false, true)->ActiveSelf());
    // The switch affects objects made from here on, which is why new ones are created for the
    // second pair of checks.
    Engine::Platform::SetFlagsForTests(true, false, false);
    EXPECT_TRUE(make(false, true)->ActiveSelf());
    EXPECT_FALSE(make(true, false)->ActiveSelf());
    EXPECT_NO_THROW(Frame());
}

TEST_F(KeyedWorld, DelayedCallNeverRunsOnceItsComponentIsSwitchedOff) {
    auto* a = world_.CreateObject("a");
    auto* b = world_.CreateObject("b");
    auto* c = world_.CreateObject("c");
    // The component type is of no importance here; it merely gives each delayed call an owner that
    // can be switched off.
    auto* ca = a->AddComponent<PlatformDependentState>();
    auto* cb = b->AddComponent<PlatformDependentState>();
    auto* cc = c->AddComponent<PlatformDependentState>();
    int ranA = 0, ranB = 0, ranC = 0;
    ComponentExtensions::Invoke(
        ca, [&] { ++ranA; }, 2.f);
    ComponentExtensions::Invoke(
        cb, [&] { ++ranB; }, 2.f);
    ComponentExtensions::Invoke(
        cc, [&] { ++ranC; }, 2.f);
    world_.RunFor(1.f);
    // One owner loses its whole object and another only its component, while b is left alone as
    // the control.
    a->SetActive(false);
    cc->SetEnabled(false);
    world_.RunFor(0.5f);
    // Both are on again at 1.5 s, before the calls fall due at 2 s. A check at the due time alone
    // would let them run, so switching off must itself cancel the call for good.
    a->SetActive(true);
    cc->SetEnabled(true);
    EXPECT_EQ(ranB, 0);
    world_.RunFor(2.f);
    EXPECT_EQ(ranA, 0);
    EXPECT_EQ(ranB, 1);
    EXPECT_EQ(ranC, 0);
}

TEST(Vibrator, RequestsAreLoggedWithoutAPhoneOrGamepad) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::LogCapture log;
    // This test runs without the fixture and installs no backend: a request must be counted and
    // logged even when nothing can rumble.
    int before = AndroidVibrator::Requests();
    AndroidVibrator::Vibrate(33);
    AndroidVibrator::Vibrate({0, 100, 50, 200}, -1);
    EXPECT_EQ(AndroidVibrator::Requests(), before + 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Vibrate(33 ms)"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Vibrate([0, 100, 50, 200], repeat -1)"));
    Engine::Log::SetConsoleEnabled(true);
}

TEST(GameDebugOps, ACallbackListLoadsASceneByNameAndRestartsTheCurrentOne) {
    TestSupport::TempAssets assets;
    assets.Write("scenes/First.json",
                 R"({"objects":[{"id":1,"name":"Debug","components":[{"type":"GameDebug","id":2}]}]})");
    assets.Write("scenes/Second.json", R"({"objects":[{"id":1,"name":"Marker"}]})");
    Engine::Log::SetConsoleEnabled(false);
    Engine::SceneManager::SetBuildList({"First", "Second"});
    Engine::World world;
    // The scene manager loads into the world attached to it, so this has to come before the first
    // load.
    world.MakeCurrent();
    Engine::SceneManager::Attach(world);
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("First"));
    auto* debug = world.FindObjectOfType<GameDebug>();
    ASSERT_NE(debug, nullptr);
    // The way a button's click list reaches it: by operation name with the scene as argument.
    const auto* op = Engine::TypeRegistry::FindOperation(*debug, "LoadScene");
    ASSERT_NE(op, nullptr);
    (*op)(*debug, Engine::Json("Second"));
    EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "First") << "a load takes effect at the end of the frame";
    // The tick replaces the scene and destroys First's objects, so debug must not be used after
    // it.
    world.Tick(1.f / 60);
    EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "Second");
    EXPECT_NE(world.FindObjectByName("Marker"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<GameDebug>(), nullptr);
    world.Clear();
    // The build list and the attached world are global, and this world is about to go out of
    // scope.
    Engine::SceneManager::Reset();
    Engine::Log::SetConsoleEnabled(true);
}

TEST(Prefabs, InstantiateStoredTemplatesAndFailOnMissingOnes) {
    TestSupport::TempAssets assets;
    assets.Write("resources/Badge.json",
                 R"({"objects":[{"id":1,"name":"Badge","components":[{"type":"GameDebug","id":2}]}]})");
    assets.Write("templates/Bubble.json", R"({"objects":[{"id":1,"name":"Bubble"}]})");
    Engine::World world;
    Engine::Log::SetConsoleEnabled(false);
    // A prefab is asked for by bare name and comes from the resources folder, while the template
    // below is given with its folder.
    auto* badge = PrefabUtils::InstantiatePrefab("Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->Name(), "Badge");
    // The typed form returns the component on the new object and not the object itself.
    EXPECT_NE(PrefabUtils::InstantiatePrefab<GameDebug>("Badge"), nullptr);
    EXPECT_THROW(PrefabUtils::InstantiatePrefab("NoSuchThing"), std::runtime_error);

    auto* parent = world.CreateObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    auto [go, t] = PrefabUtils::InstantiateTemplate<Engine::Transform>(
        "templates/Bubble", &parent->transform(), {1, 2, 0}, Engine::Quaternion::Euler({0, 0, 90}));
    EXPECT_EQ(go->transform().Parent(), &parent->transform());
    EXPECT_EQ(t, &go->transform());
    // The parent stands at x = 10, yet Position() reads 1: the position passed in is final and the
    // parent's offset is not added to it.
    EXPECT_NEAR(go->transform().Position().x, 1, 1e-5);
    EXPECT_NEAR(go->transform().Position().y, 2, 1e-5);
    world.Clear();
    Engine::Log::SetConsoleEnabled(true);
}

TEST(Extensions, LayerMasks) {
    // The result is the index of the bit: 256 is 2 to the power of 8, hence 8. An empty mask has
    // no layer and gives -1.
    EXPECT_EQ(LayerMaskExtensions::ToLayer(256), 8);
    EXPECT_EQ(LayerMaskExtensions::ToLayer(1), 0);
    EXPECT_EQ(LayerMaskExtensions::ToLayer(0), -1);
    // Bits 1 and 3 are set, and the highest one wins.
    EXPECT_EQ(LayerMaskExtensions::ToLayer(0b1010), 3);
    // Bit 31 gives -1 just like an empty mask, so 30 is the highest layer that can be reported.
    EXPECT_EQ(LayerMaskExtensions::ToLayer(1u << 31), -1);
    EXPECT_EQ(LayerMaskExtensions::ToLayer(1u << 30), 30);
}

// A replay run with --seed must shuffle as the recorded run did, so shuffles draw from the game's
// seeded source like every other random pick.
TEST(Extensions, ShuffleFollowsTheGameSeed) {
    std::vector<int> sorted;
    for (int i = 0; i < 16; ++i) sorted.push_back(i);
    auto shuffled = [&](uint32_t seed) {
        // Seeding again on every call makes the result depend on the seed alone and not on earlier
        // draws.
        Engine::Random::SetSeed(seed);
        std::vector<int> v = sorted;
        CollectionExtensions::Shuffle(v);
        return v;
    };
    EXPECT_EQ(shuffled(5), shuffled(5));
    EXPECT_NE(shuffled(5), sorted);
    EXPECT_NE(shuffled(5), shuffled(6));
    Engine::Random::SetSeed(5);
    // This is the first number that seed 5 yields. The call below seeds with 5 again and shuffles;
    // had the shuffle drawn from elsewhere, the next number would be this same one.
    uint32_t unshuffled = Engine::Random::NextUInt();
    shuffled(5);
    EXPECT_NE(Engine::Random::NextUInt(), unshuffled) << "the shuffle took its numbers from the seeded source";
}

TEST(Extensions, CollectionsAndRandomHelpers) {
    Engine::Random::SetSeed(7);
    std::vector<int> empty;
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty<int>(nullptr));
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(&empty));
    // Null and empty collections yield the default value of the element type, here 0 and below an
    // empty string, so a caller cannot tell that from a stored default.
    EXPECT_EQ(CollectionExtensions::Random(&empty), 0);
    EXPECT_EQ(CollectionExtensions::Random<std::string>(nullptr), "");

    std::vector<int> one{5};
    CollectionExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{5});

    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    CollectionExtensions::Shuffle(many);
    // Comparing as multisets ignores the order but still catches an element that was lost or
    // doubled.
    EXPECT_EQ(std::multiset<int>(many.begin(), many.end()), (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // It really reorders: twenty shuffles of eight all coming back sorted would mean it does nothing.
    const std::vector<int> sorted{1, 2, 3, 4, 5, 6, 7, 8};
    int reordered = 0;
    for (int i = 0; i < 20; ++i) {
        std::vector<int> v = sorted;
        CollectionExtensions::Shuffle(v);
        reordered += v != sorted;
    }
    EXPECT_GT(reordered, 10);

    std::vector<int> bag{1, 2, 2, 3};
    std::multiset<int> drawn;
    while (!bag.empty()) drawn.insert(CollectionExtensions::RandomRemove(&bag));
    // Each draw removes one element and not all equal ones, so both twos must turn up.
    EXPECT_EQ(drawn, (std::multiset<int>{1, 2, 2, 3}));
    std::set<int> firstPicks;
    for (int i = 0; i < 40; ++i) {
        // A fresh vector for each round keeps all three values available to the first pick.
        std::vector<int> three{1, 2, 3};
        firstPicks.insert(CollectionExtensions::RandomRemove(&three));
    }
    EXPECT_GT(firstPicks.size(), 1u) << "the pick is random, not always the same place";
    std::array<int, 3> arr{4, 4, 4};
    EXPECT_EQ(CollectionExtensions::Random(&arr), 4);

    int plus = 0;
    for (int i = 0; i < 400; ++i) {
        int s = PrimitiveExtensions::RandomSign();
        ASSERT_TRUE(s == 1 || s == -1);
        plus += s == 1;
        // Only the sign may change; the size of the number must stay as it was.
        EXPECT_FLOAT_EQ(std::fabs(PrimitiveExtensions::RandomizeSign(2.5f)), 2.5f);
        EXPECT_EQ(std::abs(PrimitiveExtensions::RandomizeSign(-3)), 3);
    }
    // An even coin gives about 200 of 400 with a standard deviation of 10, so the bounds lie eight
    // deviations out and fail only for a clearly lopsided sign.
    EXPECT_GT(plus, 120);
    EXPECT_LT(plus, 280);
}

TEST(Extensions, ColoursAndVectors) {
    EXPECT_EQ(ColorExtensions::ClearWhite, Engine::Color(1, 1, 1, 0));
    EXPECT_EQ(ColorExtensions::Orange, Engine::Color(1, 0.4f, 0, 1));
    Engine::Color c{0.2f, 0.4f, 0.6f, 0.8f};
    // HalveAlpha depends on the colour, 0.8 / 2 = 0.4, while Translucent sets 0.5 whatever the
    // alpha was.
    EXPECT_FLOAT_EQ(ColorExtensions::HalveAlpha(c).a, 0.4f);
    EXPECT_FLOAT_EQ(ColorExtensions::Translucent(c).a, 0.5f);
    EXPECT_FLOAT_EQ(ColorExtensions::Transparent(c).a, 0);
    EXPECT_FLOAT_EQ(ColorExtensions::Opaque(c).a, 1);
    EXPECT_EQ(ColorExtensions::WithAlpha(c, 0.3f), Engine::Color(0.2f, 0.4f, 0.6f, 0.3f));

    Engine::Color p = ColorExtensions::Pastelize({1, 0, 0, 0.7f}, 0.2f); // saturation 0.8, value stays at 1
    EXPECT_NEAR(p.r, 1, 1e-5);
    // With value 1 and saturation 0.8 the two weaker channels come to 1 * (1 - 0.8) = 0.2. The
    // alpha passes through unchanged.
    EXPECT_NEAR(p.g, 0.2f, 1e-5);
    EXPECT_NEAR(p.b, 0.2f, 1e-5);
    EXPECT_FLOAT_EQ(p.a, 0.7f);
    Engine::Color q = ColorExtensions::Pastelize({0, 0.5f, 0, 1}, 0.25f); // value 0.75, saturation 0.75
    EXPECT_NEAR(q.g, 0.75f, 1e-5);
    // The weaker channels are 0.75 * (1 - 0.75) = 0.1875.
    EXPECT_NEAR(q.r, 0.1875f, 1e-5);

    Engine::Vec3 v{1, 2, 3};
    EXPECT_EQ(VectorExtensions::WithZ(v, 9).z, 9);
    EXPECT_EQ(VectorExtensions::WithX(Engine::Vec2{1, 2}, 5).x, 5);
    Engine::Vec2 r = VectorExtensions::Round(Engine::Vec2{2.5f, 3.5f}, 0); // ties to even
    // Rounding halves away from zero would give 3 here; 3.5 becomes 4 under either rule.
    EXPECT_EQ(r.x, 2);
    EXPECT_EQ(r.y, 4);
    Engine::Vec3 r2 = VectorExtensions::Round(Engine::Vec3{1.23456f, -0.004f, 7}, 2);
    EXPECT_FLOAT_EQ(r2.x, 1.23f);
    // Rounding -0.004 to two places may leave a negative zero, which compares equal to 0.
    EXPECT_FLOAT_EQ(r2.y, 0);
}

TEST(Extensions, PointerListenersReceiveTheEventData) {
    Engine::World world;
    auto* go = world.CreateObject("Button");
    auto* trigger = go->AddComponent<Engine::PointerEventTrigger>();
    std::vector<int> ids;
    EventTriggerExtensions::AddListener(trigger, EventTriggerType::PointerClick,
                                        [&](const Engine::PointerEventData& e) { ids.push_back(e.pointerId); });
    Engine::PointerEventData e;
    e.pointerId = 3;
    trigger->OnPointerDown(e);
    // The listener was added for clicks alone, so pressing down must not reach it.
    EXPECT_TRUE(ids.empty());
    trigger->OnPointerClick(e);
    EXPECT_EQ(ids, std::vector<int>{3});
    world.Clear();
}

TEST(SceneReference, ReadsAndConvertsToItsPath) {
    SerializedSceneReference ref;
    Engine::Json j = Engine::Json::parse(R"({"scenePath":"scenes/Home"})");
    Engine::Archive ar(Engine::Archive::Mode::Read, &j);
    // In read mode the archive fills the field from the JSON key scenePath; Reflect itself takes
    // no notice of who supplies the data.
    ref.Reflect(ar);
    EXPECT_EQ(ref.ScenePath(), "scenes/Home");
    // The conversion lets a reference be passed wherever a path string is expected.
    EXPECT_EQ(static_cast<const std::string&>(ref), "scenes/Home");
}

/*
 * Checks when component hooks run by having a tracing behaviour append "tag.hook" strings to one
 * shared list, which the tests compare with the sequence they expect. Tests clear the list before
 * the part they measure, often a second time after set-up to drop the creation entries. Objects
 * are built directly in a world, or from a JSON scene where creation order matters, and the world
 * is then driven by whole ticks or by its separate update and end-of-frame calls. Handles show
 * whether an object is still alive where destruction is deferred or delayed.
 */
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {
// Outlives each test's world, so entries left by one test would show up in the next if it did not
// clear the list first.
std::vector<std::string> g_trace;

class Tracer : public Behaviour {
public:
    // Both arguments have defaults so that the type can also be made without any, with the tag
    // filled in later through Reflect.
    explicit Tracer(std::string tag = "t", int order = 0) : tag_(std::move(tag)) { SetExecutionOrder(order); }
    // Scene loading has to apply this before OnCreate runs: the scene test expects "leaf1.create",
    // not "t.create".
    void Reflect(Archive& ar) override { ar("tag", tag_); }
    void OnCreate() override { g_trace.push_back(tag_ + ".create"); }
    void OnEnable() override { g_trace.push_back(tag_ + ".enable"); }
    void OnDisable() override { g_trace.push_back(tag_ + ".disable"); }
    void OnFirstFrame() override { g_trace.push_back(tag_ + ".first"); }
    void OnFrame() override { g_trace.push_back(tag_ + ".frame"); }
    void OnPhysicsStep() override { g_trace.push_back(tag_ + ".step"); }
    void OnLateFrame() override { g_trace.push_back(tag_ + ".late"); }
    void OnDestroy() override { g_trace.push_back(tag_ + ".destroy"); }
    std::string tag_;
};

/// Runs before ordinary components, as a level controller must run before its leaves.
class EarlyTracer : public Tracer {
public:
    // Tracer's default order is 0, so -100 sorts ahead of it. The scene entry for this type gives
    // no tag, which is why its trace lines start with "early".
    EarlyTracer() : Tracer("early", -100) {}
};

/// Instantiates another object from inside its own create call.
class Spawner : public Behaviour {
public:
    // The begin and end entries bracket the nested creation, so the trace shows whether the
    // spawned object's hooks ran inside this call or after it.
    void OnCreate() override {
        g_trace.push_back("spawner.create.begin");
        auto* child = gameObject().world().CreateObject("spawned");
        child->AddComponent<Tracer>("spawned");
        g_trace.push_back("spawner.create.end");
    }
};

// Throws in every frame call, so the world must catch the exception for the test's Tick to return.
class Thrower : public Behaviour {
public:
    void OnFrame() override { throw std::runtime_error("boom"); }
};
} // namespace

// Registration lets the scene JSON name these types in its "type" fields.
KELO_REGISTER_TYPE(Tracer);
KELO_REGISTER_TYPE(EarlyTracer);

TEST(Lifecycle, HooksRunInOrderWithinAFrame) {
    g_trace.clear();
    World w;
    auto* go = w.CreateObject("a");
    go->AddComponent<Tracer>("a");
    // On an active object, AddComponent runs create and enable before it returns; the first-frame
    // hook waits for a tick.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.create", "a.enable"}));
    g_trace.clear();
    // 0.02 s is enough for one physics step, and OnFirstFrame comes before even that step.
    w.Tick(0.02f);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.first", "a.step", "a.frame", "a.late"}));
}

TEST(Lifecycle, SceneCreationFollowsExecutionOrderThenFileOrder) {
    TestSupport::TempAssets assets;
    g_trace.clear();
    World w;
    w.MakeCurrent();
    // The early type is last in the file but must be created first.
    auto doc = Json::parse(R"({"objects":[
        {"name":"leaf1","components":[{"type":"Tracer","tag":"leaf1"}]},
        {"name":"leaf2","components":[{"type":"Tracer","tag":"leaf2"}]},
        {"name":"controller","components":[{"type":"EarlyTracer"}]}]})");
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneLoader::Build(doc, "test", w, nullptr, roots));
    // Order -100 goes first, and the two leaves tie at 0, so they keep their file order. Each
    // component is enabled right after its own create, not after all creates are done.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"early.create", "early.enable", "leaf1.create", "leaf1.enable",
                                                 "leaf2.create", "leaf2.enable"}));
}

TEST(Lifecycle, InstantiateInsideACallRunsCreateAndEnableBeforeReturning) {
    g_trace.clear();
    World w;
    w.CreateObject("s")->AddComponent<Spawner>();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"spawner.create.begin", "spawned.create", "spawned.enable",
                                                 "spawner.create.end"}));
    g_trace.clear();
    w.Tick(0.01f); // no physics step at 0.01 s
    EXPECT_EQ(g_trace, (std::vector<std::string>{"spawned.first", "spawned.frame", "spawned.late"}));
}

TEST(Lifecycle, ActivationFollowsTheHierarchy) {
    g_trace.clear();
    World w;
    auto* parent = w.CreateObject("p");
    auto* child = w.CreateObject("c", &parent->transform());
    child->AddComponent<Tracer>("c");
    // Drops the create and enable entries, so the trace below holds activation changes only.
    g_trace.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    // The component is already disabled through its parent, so switching the child off adds no
    // second "c.disable".
    child->SetActive(false);
    parent->SetActive(true); // the child stays inactive on its own switch
    EXPECT_EQ(g_trace, (std::vector<std::string>{"c.disable"}));
    child->SetActive(true);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"c.disable", "c.enable"}));

    // A component added to an inactive object is created only when the object becomes active.
    g_trace.clear();
    auto* sleeper = w.CreateObject("z");
    sleeper->SetActive(false);
    sleeper->AddComponent<Tracer>("z");
    EXPECT_TRUE(g_trace.empty());
    sleeper->SetActive(true);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"z.create", "z.enable"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    g_trace.clear();
    World w;
    auto* go = w.CreateObject("a");
    auto* t = go->AddComponent<Tracer>("a");
    Handle<Tracer> h(t);
    Handle<GameObject> hg(go);
    // Gets the first-frame hooks out of the way, so the trace after the clear holds only what
    // destruction adds.
    w.Update(0.01f);
    g_trace.clear();
    w.Destroy(go);
    EXPECT_TRUE(h) << "still alive until the frame ends";
    w.EndFrame();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.disable", "a.destroy"}));
    EXPECT_FALSE(h);
    EXPECT_FALSE(hg);
    EXPECT_TRUE(h.IsStale());
    EXPECT_EQ(w.ObjectCount(), 0u);
}

TEST(Lifecycle, DelayedDestroyWaitsForScaledTime) {
    World w;
    auto* go = w.CreateObject("a");
    Handle<GameObject> h(go);
    w.Destroy(go, 0.5f);
    // 0.4 s is short of the 0.5 s delay; the next 0.2 s brings the total to 0.6 s and passes it.
    w.RunFor(0.4f);
    EXPECT_TRUE(h);
    w.RunFor(0.2f);
    EXPECT_FALSE(h);
}

TEST(Lifecycle, AFailureInOneComponentIsLoggedAndTheFrameGoesOn) {
    g_trace.clear();
    World w;
    w.CreateObject("bad")->AddComponent<Thrower>();
    w.CreateObject("good")->AddComponent<Tracer>("good");
    // Must exist before the tick, or the error logged during it would be missed.
    LogCapture log;
    g_trace.clear();
    w.Tick(0.01f);
    EXPECT_TRUE(log.ContainsPart(LogLevel::Error, "boom")) << log.Dump();
    EXPECT_NE(std::find(g_trace.begin(), g_trace.end(), "good.frame"), g_trace.end());
}

TEST(Lifecycle, PersistentObjectsSurviveASceneUnload) {
    g_trace.clear();
    World w;
    auto* keep = w.CreateObject("keep");
    keep->AddComponent<Tracer>("keep");
    w.DontDestroyOnLoad(keep);
    w.CreateObject("gone")->AddComponent<Tracer>("gone");
    g_trace.clear();
    // Unlike Destroy, this runs the disable and destroy hooks before it returns, with no EndFrame
    // call needed.
    w.UnloadSceneObjects();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"gone.disable", "gone.destroy"}));
    EXPECT_EQ(w.FindObjectByName("keep"), keep);
    EXPECT_EQ(w.FindObjectByName("gone"), nullptr);
}

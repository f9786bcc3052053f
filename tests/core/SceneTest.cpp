/*
 * Builds scenes, templates and clones from small JSON texts and checks the objects, references and
 * log messages that result. Documents are either handed straight to SceneLoader::Build or written
 * to a temporary assets folder and loaded by name through Resources or SceneManager. A small
 * behaviour appends its lifecycle calls and operations to one global event list, so the order of
 * steps can be compared as a list of strings. That list outlives each test, so a test clears it
 * right before the part it measures. The world is made current before anything is loaded into it.
 */
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/CallbackList.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Scenes/Resources.h"
#include "Engine/Scenes/SceneLoader.h"
#include "Engine/Scenes/SceneManager.h"
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {
// Shared by every Part and by the listeners in these tests. Nothing resets it between tests, so
// clear it before the step whose events are compared.
std::vector<std::string> g_events;

// The probe component: it has one field for each kind of value the loader must fill, namely text,
// handles to a component, a transform and an object, a list and a callback list. Its lifecycle
// hooks and operations log under its label, so two instances can be told apart in the event list.
class Part : public Behaviour {
public:
    // The strings are the field names used as keys in the JSON of these tests, and the loader
    // quotes them in its warnings. Renaming one means changing the documents and the expected
    // messages too.
    void Reflect(Archive& ar) override {
        ar("label", label);
        ar("other", other);
        ar("body", body);
        ar("owner", owner);
        ar("points", points);
        ar("onPoke", onPoke);
    }
    void OnEnable() override { g_events.push_back(label + ".enable"); }
    void OnDisable() override { g_events.push_back(label + ".disable"); }
    void OnDestroy() override { g_events.push_back(label + ".destroy"); }
    void Poke() { g_events.push_back(label + ".poke"); }
    void Say(const std::string& s) { g_events.push_back(label + ".say:" + s); }
    std::string label;
    Handle<Part> other;
    Handle<Transform> body;
    Handle<GameObject> owner;
    std::vector<int> points;
    CallbackList onPoke;
};
} // namespace

// Makes the class reachable from data: "type":"Part" in a component finds the type, and
// "operation":"Say" in a callback entry finds the method. Say takes the entry's "arg" as its
// string, while Poke takes nothing.
KELO_REGISTER_TYPE(Part).Op("Poke", &Part::Poke).Op("Say", &Part::Say);

namespace {
// A two-object template whose references cross in both directions. Ids 1 and 2 are the objects
// Leaf and Stem, 3 and 4 are their Parts. The leaf's Part points down at Part 3 and at object 2,
// and the stem's Part points back up at object 1.
const char* kTemplate = R"({"objects":[{"id":1,"name":"Leaf","tag":"Leaf","layer":"Leaf","children":[
    {"id":2,"name":"Stem","position":[0,1,0],"components":[{"type":"Part","id":3,"label":"stem","owner":{"ref":1}}]}],
  "components":[{"type":"Part","id":4,"label":"leaf","other":{"ref":3},"body":{"ref":2}}]}]})";
} // namespace

TEST(Scenes, BuildsObjectsWithReferencesTemplatesAndOverrides) {
    // Declared before the World so that it is destroyed after it: the world goes first, then the
    // template cache is cleared and the folder removed.
    TestSupport::TempAssets assets;
    assets.Write("templates/Leaf.json", kTemplate);
    World w;
    w.MakeCurrent();
    g_events.clear();
    // The scene reuses ids 1 and 2, which the template has as well, so a lookup that mixed the two
    // id ranges would link the wrong objects. Controller also refers to id 11, which comes later
    // in the document, so references can't be resolved while objects are still being read in
    // order.
    auto doc = Json::parse(R"json({"objects":[
      {"id":1,"name":"Controller","position":[1,2,0],"rotation":[0,0,90],
       "components":[{"type":"Part","id":2,"label":"ctrl","other":{"ref":11},"points":[1,2,3],
                      "onPoke":[{"target":{"ref":11},"operation":"Say","arg":"hi"},{"target":{"ref":1},"operation":"Poke"}]}]},
      {"template":"templates/Leaf","id":10,"name":"Leaf (1)","position":[5,0,0],
       "overrides":{"4":{"label":"leafA"}}},
      {"id":11,"name":"Target","components":[{"type":"Part","id":12,"label":"target"}]}]})json");
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneLoader::Build(doc, "scenes/Test.json", w, nullptr, roots));
    ASSERT_EQ(roots.size(), 3u);
    auto* ctrl = roots[0]->GetComponent<Part>();
    auto* target = roots[2]->GetComponent<Part>();
    // The reference is to 11, the object Target, but the field is a Handle<Part>, so it ends up at
    // the Part with id 12 on that object.
    EXPECT_EQ(ctrl->other.Get(), target) << "an object id given to a component field picks its component";
    EXPECT_EQ(ctrl->points, (std::vector<int>{1, 2, 3}));
    EXPECT_NEAR(roots[0]->transform().EulerAngles().z, 90, 1e-3f);

    GameObject* leaf = roots[1];
    EXPECT_EQ(leaf->Name(), "Leaf (1)");
    EXPECT_EQ(leaf->Tag(), "Leaf");
    EXPECT_FLOAT_EQ(leaf->transform().Position().x, 5);
    auto* leafPart = leaf->GetComponent<Part>();
    // The override key "4" is the template's own id for the leaf's Part. Only the label is
    // replaced; the next checks show that the references of the same component keep their template
    // values.
    EXPECT_EQ(leafPart->label, "leafA");
    auto* stem = leaf->transform().GetChild(0)->gameObject().GetComponent<Part>();
    EXPECT_EQ(leafPart->other.Get(), stem) << "template ids are local to the template";
    // Id 1 is Controller in the scene and Leaf in the template. The stem's owner must be this
    // instance's root.
    EXPECT_EQ(stem->owner.Get(), leaf);
    EXPECT_EQ(leafPart->body.Get(), &stem->transform());

    // Drops whatever building the scene logged, so the list below holds just the effects of
    // Invoke.
    g_events.clear();
    // A code listener is identified by its owner and name, not by its function. The second call
    // has a different lambda but the same pair, so the first one stays and "code again" never
    // appears.
    ctrl->onPoke.AddListener(ctrl, "code", [] { g_events.push_back("code"); });
    ctrl->onPoke.AddListener(ctrl, "code", [] { g_events.push_back("code again"); }); // same identity: ignored
    ctrl->onPoke.Invoke();
    EXPECT_EQ(g_events, (std::vector<std::string>{"target.say:hi", "ctrl.poke", "code"}))
        << "authored entries first (an object target finds the operation on its component), then code listeners";
    ctrl->onPoke.RemoveListener(ctrl, "code");
    // The two entries from the JSON are still in the list at this point, so the count covers
    // listeners added from code and not authored entries.
    EXPECT_EQ(ctrl->onPoke.ListenerCount(), 0u);
}

// Two instances of one template linked to each other through their overrides: an outerRef names an
// id of the file that places the instance, a ref one of the template's own, even when both exist.
TEST(Scenes, OverridesReachTheirNeighboursThroughOuterRefs) {
    TestSupport::TempAssets assets;
    assets.Write("templates/Leaf.json", kTemplate);
    World w;
    w.MakeCurrent();
    LogCapture log;
    // Id 3 is chosen to be ambiguous: in this file it is instance A, in the template it is the
    // stem's Part. B and C both ask for 3, one with outerRef and one with ref, and must get
    // different results.
    auto doc = Json::parse(R"json({"objects":[
      {"template":"templates/Leaf","id":3,"name":"A","overrides":{"4":{"other":{"outerRef":20}}}},
      {"template":"templates/Leaf","id":20,"name":"B","overrides":{"4":{"other":{"outerRef":3}}}},
      {"template":"templates/Leaf","id":30,"name":"C","overrides":{"4":{"other":{"ref":3}}}},
      {"id":40,"name":"Lone","components":[{"type":"Part","label":"lone","other":{"outerRef":3}}]},
      {"template":"templates/Leaf","id":50,"name":"D","overrides":{"4":{"other":{"outerRef":77}}}}]})json");
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneLoader::Build(doc, "scenes/Pair.json", w, nullptr, roots));
    ASSERT_EQ(roots.size(), 5u);
    auto* a = roots[0]->GetComponent<Part>();
    auto* b = roots[1]->GetComponent<Part>();
    auto* c = roots[2]->GetComponent<Part>();
    // A is built before B exists, so this link needs references to be resolved after the whole
    // document is built. Both ids name template instances, and the handle takes the Part on the
    // instance's root.
    EXPECT_EQ(a->other.Get(), b) << "forwards";
    EXPECT_EQ(b->other.Get(), a) << "backwards";
    auto* cStem = roots[2]->transform().GetChild(0)->gameObject().GetComponent<Part>();
    EXPECT_EQ(c->other.Get(), cStem) << "a plain ref stays inside the template";
    // Id 3 does exist in this file, yet Lone is not part of a template instance, so its outerRef
    // is refused with a warning and not treated as a plain ref.
    EXPECT_FALSE(roots[3]->GetComponent<Part>()->other);
    EXPECT_TRUE(log.ContainsPart(LogLevel::Warning, "an outerRef is only meaningful inside a template instance"))
        << log.Dump();
    // The failed override leaves the handle empty. It does not fall back to the template's own
    // value, which would have been the stem's Part.
    EXPECT_FALSE(roots[4]->GetComponent<Part>()->other);
    EXPECT_TRUE(log.ContainsPart(LogLevel::Warning, "no object or component with id 77")) << log.Dump();
}

TEST(Scenes, MissingReferencesAndTypesAreLoggedWithFileAndField) {
    TestSupport::TempAssets assets;
    World w;
    w.MakeCurrent();
    LogCapture log;
    // Five mistakes in one document: an unknown layer, a reference to a missing id, text where a
    // list is expected, an unknown component type and a missing template. Each must cost no more
    // than the item it sits in.
    auto doc = Json::parse(R"({"objects":[{"id":1,"name":"A","layer":"NoSuchLayer","components":[
        {"type":"Part","label":"a","other":{"ref":99},"points":"oops"},{"type":"NoSuchComponent"}]},
        {"template":"templates/Missing","id":5}]})");
    std::vector<GameObject*> roots;
    // Build still succeeds, because mistakes of this kind are logged and skipped. A missing
    // template adds no root, which is why one root is expected from two entries.
    ASSERT_TRUE(SceneLoader::Build(doc, "scenes/Broken.json", w, nullptr, roots));
    ASSERT_EQ(roots.size(), 1u);
    auto* p = roots[0]->GetComponent<Part>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->label, "a") << "good fields still load";
    EXPECT_FALSE(p->other);
    // The message leads from the file to the object, its component and the field, so an author can
    // find the spot without a debugger.
    EXPECT_TRUE(log.ContainsPart(LogLevel::Warning,
                                 "scenes/Broken.json: A/Part: field 'other': no object or component with id 99"))
        << log.Dump();
    EXPECT_TRUE(log.ContainsPart(LogLevel::Warning, "field 'points'")) << log.Dump();
    EXPECT_TRUE(log.ContainsPart("unknown component type 'NoSuchComponent'"));
    EXPECT_TRUE(log.ContainsPart("unknown layer 'NoSuchLayer'"));
    EXPECT_TRUE(log.ContainsPart("missing template 'templates/Missing'"));
}

TEST(Scenes, MalformedFilesAreRejectedWithFileLineAndReason) {
    TestSupport::TempAssets assets;
    assets.Write("scenes/Good.json", R"({"objects":[{"name":"Survivor","components":[{"type":"Part","label":"s"}]}]})");
    // The escaped line breaks put the trailing comma on the third line of the file, which is the
    // line number expected in the message below.
    assets.Write("scenes/BadSyntax.json", "{\n  \"objects\": [\n    {\"name\": \"x\",}\n  ]\n}\n");
    assets.Write("scenes/BadShape.json", R"({"objects":[{"name":"x","components":[{"label":"no type"}]}]})");
    assets.Write("scenes/DuplicateIds.json", R"({"objects":[{"id":1},{"id":1}]})");
    World w;
    w.MakeCurrent();
    SceneManager::Attach(w);
    // Gives the world a running scene first, so each refused load has something it could damage.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Good"));
    struct Case {
        const char* scene;
        // Syntax errors are located by line, errors of structure by a path with indexes from zero.
        // In DuplicateIds the second object is the one reported, hence objects[1].
        const char* expected;
    } cases[] = {
        {"BadSyntax", "scenes/BadSyntax.json:3: parse error"},
        {"BadShape", "scenes/BadShape.json: objects[0].components[0]: a component needs a \"type\""},
        {"DuplicateIds", "scenes/DuplicateIds.json: objects[1].id: id 1 is used twice"},
    };
    for (auto& c : cases) {
        // A fresh capture for each case, so that the error of an earlier one can't satisfy the
        // check.
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadSceneNow(c.scene)) << c.scene;
        EXPECT_TRUE(log.ContainsPart(LogLevel::Error, c.expected)) << log.Dump();
        EXPECT_NE(w.FindObjectByName("Survivor"), nullptr) << "the current scene keeps running after " << c.scene;
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Good");
    }
    // Runs one whole frame after the three refusals. It has no expectation of its own beyond
    // getting through the frame.
    w.Tick(1.f / 60);
}

TEST(Scenes, CloneRemapsInsideReferencesAndKeepsOutsideOnes) {
    TestSupport::TempAssets assets;
    assets.Write("templates/Leaf.json", kTemplate);
    World w;
    w.MakeCurrent();
    // Lives outside the tree that gets cloned and stands for any target a copy has to share with
    // its original.
    auto* outsider = w.CreateObject("Outsider")->AddComponent<Part>();
    GameObject* leaf = SceneLoader::Instantiate("templates/Leaf");
    ASSERT_NE(leaf, nullptr);
    leaf->transform().SetPosition({3, 4, 0});
    auto* leafPart = leaf->GetComponent<Part>();
    // One entry points out of the tree and one back into it, so the clone has to decide for each
    // target separately, inside callback lists as well as in plain handles.
    leafPart->onPoke.AddEntry(outsider, "Poke");
    leafPart->onPoke.AddEntry(leafPart, "Say", "self");
    auto* stemPart = leaf->transform().GetChild(0)->gameObject().GetComponent<Part>();
    // The template leaves this handle empty, so finding the outsider in the copy proves that the
    // clone is made from the live object and not from the template file.
    stemPart->other.Reset(outsider);

    GameObject* copy = SceneLoader::Clone(*leaf);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Leaf(Clone)");
    // The position was set after instantiation, so it too must come from the live object.
    EXPECT_EQ(copy->transform().Position(), (Vec3{3, 4, 0}));
    auto* copyPart = copy->GetComponent<Part>();
    auto* copyStem = copy->transform().GetChild(0)->gameObject().GetComponent<Part>();
    EXPECT_NE(copyPart, leafPart);
    EXPECT_EQ(copyPart->other.Get(), copyStem) << "inside references point at the copy's parts";
    EXPECT_EQ(copyStem->owner.Get(), copy);
    EXPECT_EQ(copyPart->body.Get(), &copyStem->transform());
    EXPECT_EQ(copyStem->other.Get(), outsider) << "outside references keep their target";
    ASSERT_EQ(copyPart->onPoke.Entries().size(), 2u);
    // Entries keep their order. The first still calls the outsider, while the second, which was
    // aimed at the original's own Part, now calls the copy's.
    EXPECT_EQ(copyPart->onPoke.Entries()[0].target.Get(), outsider);
    EXPECT_EQ(copyPart->onPoke.Entries()[1].target.Get(), copyPart);
    EXPECT_EQ(copyPart->label, "leaf");
}

TEST(Scenes, ResourcesAreFoundByName) {
    TestSupport::TempAssets assets;
    assets.Write("resources/SaveIndicator.json", R"({"objects":[{"name":"SaveIndicator"}]})");
    World w;
    w.MakeCurrent();
    // Resources go by bare name: the resources folder and the .json ending are left out.
    EXPECT_TRUE(Resources::Exists("SaveIndicator"));
    GameObject* go = Resources::Instantiate("SaveIndicator");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->Name(), "SaveIndicator");
    EXPECT_FALSE(Resources::Exists("Nothing"));
}

TEST(SceneManagerTest, LoadsAtTheEndOfTheFrameInTheDocumentedOrder) {
    TestSupport::TempAssets assets;
    assets.Write("scenes/A.json", R"({"objects":[{"name":"a","components":[{"type":"Part","label":"a"}]}]})");
    assets.Write("scenes/B.json", R"({"objects":[{"name":"b","components":[{"type":"Part","label":"b"}]}]})");
    // The order of this list defines the scene indexes: A is 0 and B is 1, so LoadScene(1) below
    // means B. It has to be written before LoadBuildList reads it.
    assets.Write("settings/build.json", R"({"scenes":["A","B"]})");
    ASSERT_TRUE(SceneManager::LoadBuildList());
    World w;
    w.MakeCurrent();
    SceneManager::Attach(w);
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    auto* keep = w.CreateObject("keeper");
    keep->AddComponent<Part>()->label = "keeper";
    // Takes the object out of the scene's lifetime. Its Part would log keeper.disable and
    // keeper.destroy if the change of scene touched it, and the exact list below would then fail.
    w.DontDestroyOnLoad(keep);
    SceneManager::SceneLoaded().AddListener(
        &w, "test", [&](const std::string& name, LoadSceneMode) { g_events.push_back("loaded:" + name); });
    g_events.clear();
    SceneManager::LoadScene(1);
    // Update without EndFrame stops in the middle of a frame, where the requested load must still
    // be pending.
    w.Update(1.f / 60);
    EXPECT_TRUE(g_events.empty()) << "nothing happens before the frame ends";
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
    w.EndFrame();
    // The old scene is disabled and destroyed before the new one is enabled, and the loaded event
    // comes last, when listeners can already find the new objects.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.disable", "a.destroy", "b.enable", "loaded:B"}));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_NE(w.FindObjectByName("keeper"), nullptr);

    // An asynchronous load waits for its activation flag.
    auto op = SceneManager::LoadSceneAsync("A");
    // Must be cleared before the next tick, since the end of that frame could otherwise activate
    // the scene.
    op->allowSceneActivation = false;
    w.Tick(1.f / 60);
    // A second frame shows that the operation is really held back by the flag and not just one
    // frame late.
    w.Tick(1.f / 60);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
    EXPECT_FALSE(op->IsDone());
    op->allowSceneActivation = true;
    w.Tick(1.f / 60);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A");

    LogCapture log;
    SceneManager::LoadScene("Nope");
    // The error is there without a tick: an unknown name is reported by the call itself, not at
    // the end of the frame.
    EXPECT_TRUE(log.ContainsPart(LogLevel::Error, "Nope"));
    // The event belongs to SceneManager and outlives this test, while the listener's key is the
    // address of the local world, so it has to be removed before that world goes away.
    SceneManager::SceneLoaded().RemoveListener(&w, "test");
}

TEST(SceneManagerTest, LoadingIsAnnouncedBeforeTheOldSceneGoesAndOnlyForFilesThatLoad) {
    TestSupport::TempAssets assets;
    assets.Write("scenes/A.json", R"({"objects":[{"name":"a","components":[{"type":"Part","label":"a"}]}]})");
    assets.Write("scenes/B.json", R"({"objects":[{"name":"b","components":[{"type":"Part","label":"b"}]}]})");
    assets.Write("scenes/Broken.json", R"({"objects":[{"id":1},{"id":1}]})");
    World w;
    w.MakeCurrent();
    SceneManager::Attach(w);
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    // The lambda keeps a reference to the local world and looks for both scenes' objects at the
    // moment of the event, which turns the timing into text that can be compared.
    SceneManager::SceneLoading().AddListener(&w, "test", [&](const std::string& name) {
        // The old scene still stands and nothing of the new one exists yet.
        g_events.push_back("loading:" + name + (w.FindObjectByName("a") ? " a-present" : "") +
                           (w.FindObjectByName("b") ? " b-present" : ""));
    });
    g_events.clear();
    ASSERT_TRUE(SceneManager::LoadSceneNow("B"));
    // "a-present" without "b-present" places the event after B is accepted but before A is torn
    // down or B is built.
    EXPECT_EQ(g_events, (std::vector<std::string>{"loading:B a-present", "a.disable", "a.destroy", "b.enable"}));
    g_events.clear();
    {
        LogCapture log;
        // Two ways to be refused: a file that exists but uses an id twice, and a file that isn't
        // there. Neither may reach the loading event.
        EXPECT_FALSE(SceneManager::LoadSceneNow("Broken"));
        EXPECT_FALSE(SceneManager::LoadSceneNow("Missing"));
    }
    EXPECT_TRUE(g_events.empty()) << "a file that is refused announces nothing";
    SceneManager::SceneLoading().RemoveListener(&w, "test");
    // TempAssets resets the manager when it is created but not when it is destroyed, so the test
    // does it here while the world is still alive.
    SceneManager::Reset();
}

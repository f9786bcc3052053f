/*
 * Checks that faulty content is reported and contained: broken JSON, values of the wrong kind,
 * excessive nesting, templates that include themselves, paths that leave the asset folder and
 * numbers a field cannot hold. Faults in a scene file itself make the load fail and leave the
 * running scene in place, which RunningScene sets up and verifies. Smaller faults, such as a
 * refused template or a number out of range, are logged while the rest of the scene loads. The
 * tests write content to a temporary folder, load it through SceneManager, SceneLoader or
 * AssetDatabase, and compare the result with the captured log.
 */
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Assets/DataAsset.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Scenes/SceneLoader.h"
#include "Engine/Scenes/SceneManager.h"
#include "TestSupport.h"
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using namespace Engine;

namespace {

// One field for each numeric kind the reader must range-check. The numbers start at 7 and the mode
// at On, so a refused value shows as an unchanged field, and a stray zero or a clamped value would
// be noticed.
class Counter : public Behaviour {
public:
    enum class Mode : int { Off = 0, On = 1 };
    void Reflect(Archive& ar) override {
        ar("whole", whole);
        ar("small", small);
        ar("count", count);
        ar("wide", wide);
        ar("mode", mode);
        ar("factor", factor);
        ar("at", at);
    }
    int whole = 7;
    int8_t small = 7;
    unsigned count = 7;
    long long wide = 7;
    Mode mode = Mode::On;
    float factor = 7;
    Vec2 at{7, 7};
};

class Tally : public DataAsset {
public:
    void Reflect(Archive& ar) override { ar("total", total); }
    int total = 0;
};

/// A running scene that a broken load must leave in place.
struct RunningScene {
    // Declared before the world, so the asset folder is created first and destroyed last, after
    // the world built from it is gone.
    TestSupport::TempAssets assets;
    World world;
    RunningScene() {
        assets.Write("scenes/Good.json", R"({"objects":[{"name":"Survivor"}]})");
        world.MakeCurrent();
        // The world must be current and attached before the load below, which puts the scene's
        // objects into it.
        SceneManager::Attach(world);
        EXPECT_TRUE(SceneManager::LoadSceneNow("Good"));
    }
    void ExpectStillRunning(const std::string& after) {
        // Both checks are needed: a load that emptied the world before failing would lose the
        // object, and one that switched names too early would lose "Good".
        EXPECT_NE(world.FindObjectByName("Survivor"), nullptr) << "the running scene survives " << after;
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Good") << after;
    }
};

// Returns a scene with the object "Deepest" below the given number of ancestors. Nested(1) gives
// {"objects":[{"name":"n","children":[{"name":"Deepest"}]}]}. The text is put together in loops,
// so even a depth of 20000 needs no recursion here.
std::string Nested(int depth) {
    std::string s = R"({"objects":[)";
    for (int i = 0; i < depth; ++i) s += R"({"name":"n","children":[)";
    s += R"({"name":"Deepest"})";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

} // namespace

KELO_REGISTER_TYPE(Counter);
KELO_REGISTER_TYPE(Tally);

TEST(ContentErrors, AnyJsonErrorOfAContentFileIsReportedWithFileAndReason) {
    RunningScene run;
    // 1e400 is beyond the largest double, about 1.8e308. The JSON library raises this as an
    // out-of-range error and not as a parse error, so handling only parse errors would let it
    // escape.
    run.assets.Write("scenes/Huge.json", R"({"objects":[{"name":"x","position":[1e400,0,0]}]})");
    run.assets.Write("scenes/Syntax.json", "{\n\"objects\": [,]}");
    // This scene is valid and only its template is broken, so it still loads, and the error names
    // the template's file.
    run.assets.Write("scenes/UsesHuge.json", R"({"objects":[{"name":"Holder"},{"template":"templates/Huge"}]})");
    run.assets.Write("templates/Huge.json", R"({"objects":[{"name":"t","scale":[1e400,1,1]}]})");
    struct Case {
        const char* scene;
        bool loads;
        const char* expected;
    } cases[] = {
        {"Huge", false, "scenes/Huge.json: number overflow parsing '1e400'"},
        {"Syntax", false, "scenes/Syntax.json:2: parse error"},
        {"UsesHuge", true, "templates/Huge.json: number overflow parsing '1e400'"},
    };
    for (auto& c : cases) {
        LogCapture log;
        bool loaded = false;
        EXPECT_NO_THROW(loaded = SceneManager::LoadSceneNow(c.scene)) << c.scene;
        EXPECT_EQ(loaded, c.loads) << c.scene;
        EXPECT_TRUE(log.ContainsPart(LogLevel::Error, c.expected)) << log.Dump();
        EXPECT_EQ(log.Count("[json.exception"), 0) << "the library's internal prefix is not shown: " << log.Dump();
        // The row that loads replaces the running scene, so it has to come last: a failing row
        // after it would no longer find "Good" active.
        if (!c.loads) run.ExpectStillRunning(c.scene);
    }

    // The build list is content too.
    run.assets.Write("settings/build.json", R"({"scenes":["Good", 1e400]})");
    LogCapture log;
    // Starts as true so that the check below passes only if the call returned and said false; a
    // call that threw would leave it true.
    bool loaded = true;
    EXPECT_NO_THROW(loaded = SceneManager::LoadBuildList());
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(log.ContainsPart(LogLevel::Error, "settings/build.json: not valid JSON: number overflow"))
        << log.Dump();
}

TEST(ContentErrors, EveryKeyTheLoaderReadsIsOfTheKindItExpects) {
    RunningScene run;
    // The template itself is correct, so in the row that uses it the instance's own "name" is the
    // sole fault.
    run.assets.Write("templates/Plain.json", R"({"objects":[{"name":"Plain","components":[{"type":"Counter"}]}]})");
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"objects":[{"name":"A","persistent":"yes"}]})", "objects[0].persistent: must be true or false"},
        {R"({"objects":[{"name":"A","persistent":1}]})", "objects[0].persistent: must be true or false"},
        {R"({"objects":[{"name":"A","active":"no"}]})", "objects[0].active: must be true or false"},
        {R"({"objects":[{"name":"A","tag":5}]})", "objects[0].tag: must be a string"},
        {R"({"objects":[{"name":"A","components":[{"type":"Counter","enabled":0}]}]})",
         "objects[0].components[0].enabled: must be true or false"},
        {R"({"objects":[{"template":"templates/Plain","name":5,"overrides":{"Counter":{"whole":1}}}]})",
         "objects[0].name: must be a string"},
        {R"({"objects":[{"name":"A","children":[{"name":"B","persistent":[]}]}]})",
         "objects[0].children[0].persistent: must be true or false"},
    };
    int i = 0;
    for (auto& c : cases) {
        // Each row gets its own scene, Bad0 to Bad6, so no result can come from a file read for an
        // earlier row.
        std::string scene = "Bad" + std::to_string(i++);
        run.assets.Write("scenes/" + scene + ".json", c.text);
        LogCapture log;
        bool loaded = true;
        EXPECT_NO_THROW(loaded = SceneManager::LoadSceneNow(scene)) << c.text;
        EXPECT_FALSE(loaded) << c.text;
        // The message gives the file and then the path to the key, with indices counted from 0,
        // such as objects[0].children[0].persistent for a child's key.
        EXPECT_TRUE(log.ContainsPart(LogLevel::Error, "scenes/" + scene + ".json: " + c.expected)) << log.Dump();
        run.ExpectStillRunning(c.text);
    }
    // A data asset's name of the wrong kind falls back to its file name.
    run.assets.Write("data/Odd.json", R"({"type":"Tally","name":5,"total":3})");
    Tally* tally = nullptr;
    EXPECT_NO_THROW(tally = AssetDatabase::Get().Load<Tally>("data/Odd"));
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->Name(), "Odd");
    EXPECT_EQ(tally->total, 3);
}

TEST(ContentErrors, ChildrenNestedTooDeeplyAreRefusedBeforeAnythingRecurses) {
    RunningScene run;
    // The two depths lie on either side of the limit of 64: 20000 must be refused, and 60 must
    // still load down to its deepest object.
    run.assets.Write("scenes/Deep.json", Nested(20000));
    run.assets.Write("scenes/FairlyDeep.json", Nested(60));
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadSceneNow("Deep"));
    EXPECT_TRUE(log.ContainsPart(LogLevel::Error, "children nest more than 64 levels deep"))
        << log.Dump().substr(0, 500);
    run.ExpectStillRunning("a scene 20,000 levels deep");
    // The walk for unknown fields descends through children too, so it must stop at such a
    // document as well; it returns an empty list.
    EXPECT_TRUE(SceneLoader::UnknownFields(*AssetDatabase::Get().ReadJson("scenes/Deep.json"), "Deep").empty());

    EXPECT_TRUE(SceneManager::LoadSceneNow("FairlyDeep")) << log.Dump().substr(0, 500);
    EXPECT_NE(run.world.FindObjectByName("Deepest"), nullptr);
}

TEST(ContentErrors, ATemplateThatReachesItselfIsRefused) {
    TestSupport::TempAssets assets;
    // Twice itself: without the check every level doubles until the nesting limit.
    assets.Write("templates/Twice.json", R"({"objects":[{"name":"Twice","children":[
        {"template":"templates/Twice"},{"template":"templates/Twice"}]}]})");
    assets.Write("templates/Ping.json", R"({"objects":[{"name":"Ping","children":[{"template":"templates/Pong"}]}]})");
    assets.Write("templates/Pong.json", R"({"objects":[{"name":"Pong","children":[{"template":"templates/Ping"}]}]})");
    struct Case {
        const char* path;
        // Ping builds itself and Pong, then meets Ping again and stops, which makes 2. Twice
        // builds its outer object and refuses both children, which makes 1.
        size_t objects; // what is built: the outer instance and what it reaches before the loop
    } cases[] = {{"templates/Twice", 1}, {"templates/Ping", 2}};
    for (auto& c : cases) {
        // A new world for each row starts the object count at zero. It must be made current first,
        // because Instantiate is given no world and builds into the current one.
        World w;
        w.MakeCurrent();
        LogCapture log;
        GameObject* go = SceneLoader::Instantiate(c.path);
        ASSERT_NE(go, nullptr) << c.path;
        EXPECT_EQ(w.ObjectCount(), c.objects) << c.path;
        EXPECT_TRUE(log.ContainsPart(LogLevel::Error, std::string("template '") + c.path + "' includes itself"))
            << log.Dump();
    }
}

TEST(ContentErrors, AssetPathsThatLeaveTheAssetFolderAreRefused) {
    struct Case {
        const char* path;
        const char* inside; // normal form, or null when refused
    } cases[] = {
        {"templates/Leaf.json", "templates/Leaf.json"},
        {"templates/./x/../Leaf.json", "templates/Leaf.json"},
        {"../outside.json", nullptr},
        {"templates/../../outside.json", nullptr},
        {"/etc/passwd", nullptr},
        {"templates/..", nullptr},
        {"", nullptr},
    };
    for (auto& c : cases) {
        // The path is reduced before it is judged. In "templates/../../outside.json" the first
        // ".." cancels "templates" and the second climbs out, so it is refused. "templates/.."
        // reduces to the asset folder itself, which is not a file inside it, and is refused too.
        auto got = AssetDatabase::InsideAssets(c.path);
        if (c.inside) {
            ASSERT_TRUE(got.has_value()) << c.path;
            EXPECT_EQ(*got, c.inside) << c.path;
        } else {
            EXPECT_FALSE(got.has_value()) << c.path << " -> " << got.value_or("");
        }
    }

    // A real file beside the asset folder is not reached through a template path.
    TestSupport::TempAssets assets;
    assets.Write("templates/Leaf.json", R"({"objects":[{"name":"Leaf"}]})"); // the folder the path climbs from
    namespace fs = std::filesystem;
    fs::path root = fs::path(assets.Path("x")).parent_path();
    // For an asset folder T this is the file T-x.json beside it, so the path below climbs from
    // templates to T, then to T's parent, and reaches a file that really exists.
    fs::path outside = root.parent_path() / (root.filename().string() + "-x.json");
    std::ofstream(outside) << R"({"objects":[{"name":"Escaped"}]})";
    std::string rel = "templates/../../" + outside.stem().string();
    // The same template is used twice, so the single message expected below shows that a refused
    // path is reported once and not for each use.
    assets.Write("scenes/Escape.json", R"({"objects":[{"template":")" + rel + R"("},{"template":")" + rel + R"("}]})");
    World w;
    w.MakeCurrent();
    SceneManager::Attach(w);
    LogCapture log;
    EXPECT_TRUE(SceneManager::LoadSceneNow("Escape"));
    EXPECT_EQ(w.FindObjectByName("Escaped"), nullptr);
    EXPECT_EQ(log.Count("leaves the asset folder"), 1) << log.Dump();
    // The file lies outside the temporary asset folder, so it is removed separately.
    fs::remove(outside);
}

TEST(ContentErrors, NumbersOutOfAFieldsRangeAreRefusedAndTheFieldKeepsItsValue) {
    struct Case {
        const char* field;
        // Most values are valid JSON numbers that miss one type's range. 3000000000 fits an
        // unsigned but exceeds an int's 2147483647; 18446744073709551615 exceeds a long long's
        // 9223372036854775807; 1e39 fits a double but exceeds a float's limit of about 3.4e38. The
        // values 2.5 and 1.5 are in range but not whole.
        const char* value;
    } cases[] = {
        {"whole", "1e20"},
        {"whole", "-1e20"},
        {"whole", "3000000000"},
        {"whole", "2.5"},
        {"small", "300"},
        {"small", "-1e6"},
        {"count", "-1e6"},
        {"count", "-1"},
        {"count", "1e300"},
        {"wide", "1e19"},
        {"wide", "-1e300"},
        {"wide", "18446744073709551615"},
        {"mode", "1e20"},
        {"mode", "-1e300"},
        {"mode", "1.5"},
        {"factor", "1e39"},
        {"factor", "-1e300"},
        {"at", "[1e39, 0]"},
        {"at", R"({"x": 0, "y": -1e300})"},
    };
    TestSupport::TempAssets assets;
    World w;
    w.MakeCurrent();
    for (auto& c : cases) {
        // The row {"small", "300"} becomes a component {"type":"Counter","small":300}.
        std::string text = std::string(R"({"objects":[{"name":"A","components":[{"type":"Counter",")") + c.field +
                           "\":" + c.value + "}]}]}";
        LogCapture log;
        std::vector<GameObject*> roots;
        // A bad value is a warning, so the build still succeeds. The world is shared by all rows,
        // but the list of roots is new each time, so its first entry is this row's object.
        ASSERT_TRUE(SceneLoader::Build(Json::parse(text), "scenes/Numbers.json", w, nullptr, roots)) << text;
        auto* k = roots.at(0)->GetComponent<Counter>();
        // The whole component is checked for every row, so a refused value that spilled into
        // another field would be caught.
        EXPECT_EQ(k->whole, 7) << text;
        EXPECT_EQ(k->small, 7) << text;
        EXPECT_EQ(k->count, 7u) << text;
        EXPECT_EQ(k->wide, 7) << text;
        EXPECT_EQ(k->mode, Counter::Mode::On) << text;
        EXPECT_EQ(k->factor, 7.f) << text;
        // A vector is taken whole or not at all: with {"x": 0, "y": -1e300} the x value is fine by
        // itself, yet x must stay 7.
        EXPECT_EQ(k->at.x, 7.f) << text;
        EXPECT_EQ(k->at.y, 7.f) << text;
        EXPECT_TRUE(log.ContainsPart(LogLevel::Warning, std::string("field '") + c.field + "': bad value")) << text;
    }
    // In range, whole floats still count as whole numbers.
    std::vector<GameObject*> roots;
    // The integers sit at the edges of their types: the lowest int and int8_t and the highest
    // unsigned. -9.2e18 is written as a float but is whole and within a long long, so it is
    // accepted.
    ASSERT_TRUE(SceneLoader::Build(Json::parse(R"({"objects":[{"components":[{"type":"Counter","whole":-2147483648,
        "small":-128,"count":4294967295,"wide":-9.2e18,"mode":0,"factor":-3.5,"at":[1e38,2]}]}]})"),
                                   "scenes/Fine.json", w, nullptr, roots));
    auto* k = roots.at(0)->GetComponent<Counter>();
    // Written as a subtraction because 2147483648 does not fit an int, so the plain negative
    // literal would have a wider type.
    EXPECT_EQ(k->whole, -2147483647 - 1);
    EXPECT_EQ(k->small, -128);
    EXPECT_EQ(k->count, 4294967295u);
    EXPECT_EQ(k->wide, -9200000000000000000LL);
    EXPECT_EQ(k->mode, Counter::Mode::Off);
    EXPECT_EQ(k->factor, -3.5f);
    EXPECT_EQ(k->at.x, 1e38f);
}

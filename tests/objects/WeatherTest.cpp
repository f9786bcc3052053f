/*
 * Checks that weather effects stay hidden until the level-loaded channel is raised, and that then
 * just those matching the weather in the level's definition are active. One fixture builds a level
 * around a definition it owns and adds a weather from the template or by hand; the other loads
 * shipped scenes and changes the weather in their definition. In both, the level raises the
 * channel in its first frame, so the kind has to be set before that frame runs.
 */
#include "Game/Weather/Weather.h"
#include "Engine/Scenes/SceneManager.h"
#include "Flow/GameController.h"
#include "Flow/LevelSO.h"
#include "Game/Level/Level.h"
#include "Game/Level/LevelBuilder.h"
#include "ZelmLib/Core/EventSO.h"
#include "level/LevelFixture.h"
#include "level/ShippedScenes.h"
#include <memory>
#include <vector>

using namespace level_test;
using WeatherKind = LevelSO::Weather;

namespace {

// Owns the level definition that MakeLevel hands out as a raw pointer, so it must outlive the use
// of that level.
class WeatherTest : public LevelTest {
protected:
    void TearDown() override {
        // This static outlives the test while def_ is freed with the fixture, so it is cleared
        // rather than carried into the next test.
        GameController::LastLoadedLevel = nullptr;
        LevelTest::TearDown();
    }
    /// A level controller like a scene's: its first frame raises the shared level-loaded channel.
    Level* MakeLevel(WeatherKind kind) {
        // Replacing def_ frees the definition made before, so a level that still uses it must be
        // gone by now; the template test clears the world before each call.
        def_ = std::make_unique<LevelSO>();
        def_->levelId = "WeatherTestLevel";
        def_->weather = kind;
        GameObject* go = Make("LevelController", {0, 0});
        auto* builder = go->AddComponent<LevelBuilder>();
        builder->levelDef.Set(def_.get());
        auto* level = go->AddComponent<Level>();
        level->levelBuilder.Reset(builder);
        level->levelLoaded.Set(Channel());
        return level;
    }
    // The level raises this asset and the weather listens to it, so they meet only if each load of
    // the path gives the same object. The test that raises it by hand relies on that as well.
    static ZelmLib::Core::EventSO* Channel() {
        return AssetDatabase::Get().Load<ZelmLib::Core::EventSO>("data/channels/levelLoaded");
    }
    // Gives one flag per condition in list order, read from each effect's own active state.
    static std::vector<bool> Shown(const Weather& w) {
        std::vector<bool> v;
        for (auto& c : w.weatherConditions) v.push_back(c.system->ActiveSelf());
        return v;
    }
    std::unique_ptr<LevelSO> def_;
};

TEST_F(WeatherTest, TemplateShowsOnlyTheEffectOfTheLevelsWeatherFromTheFirstFrame) {
    struct Case {
        WeatherKind kind;
        std::vector<bool> shown; // snow, rain, fog banks
    } cases[] = {
        {WeatherKind::Fair, {false, false, false}},
        {WeatherKind::Snowy, {true, false, false}},
        {WeatherKind::Rainy, {false, true, false}},
        {WeatherKind::Foggy, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "weather " << static_cast<int>(c.kind));
        world.Clear();
        MakeLevel(c.kind);
        // The test sets no link from this weather to the level or the channel; the spawned object
        // has to come with them or find them itself.
        GameObject* go = Spawn("templates/Game/Weather", {20, 0, 0});
        ASSERT_NE(go, nullptr);
        auto* weather = go->GetComponent<Weather>();
        ASSERT_EQ(weather->weatherConditions.size(), 3u);
        EXPECT_EQ(weather->weatherConditions[0].weather, WeatherKind::Snowy);
        EXPECT_EQ(weather->weatherConditions[1].weather, WeatherKind::Rainy);
        EXPECT_EQ(weather->weatherConditions[2].weather, WeatherKind::Foggy);
        EXPECT_EQ(Shown(*weather), (std::vector<bool>{false, false, false})) << "hidden until the level has loaded";
        Frames(1);
        EXPECT_EQ(Shown(*weather), c.shown);
        // Ten more frames show that the choice lasts and give the particle system time to emit
        // before its count is read.
        Frames(10);
        EXPECT_EQ(Shown(*weather), c.shown);
        // The shown effect really runs: its particles are emitted.
        for (size_t i = 0; i < 3; ++i) {
            if (!c.shown[i]) continue;
            auto* ps = weather->weatherConditions[i].system->GetComponentInChildren<ParticleSystem>();
            ASSERT_NE(ps, nullptr);
            EXPECT_GT(ps->ParticleCount(), 0);
        }
    }
}

TEST_F(WeatherTest, EveryConditionOfTheLevelsWeatherIsShownInListOrderAndADisabledWeatherDoesNotListen) {
    Level* level = MakeLevel(WeatherKind::Snowy);
    GameObject* go = Make("Weather", {0, 0});
    // Snowy is listed twice, so stopping at the first match would leave entry 3 hidden and fail
    // the test.
    std::vector<WeatherKind> kinds = {WeatherKind::Rainy, WeatherKind::Snowy, WeatherKind::Foggy, WeatherKind::Snowy};
    std::vector<GameObject*> systems;
    for (size_t i = 0; i < kinds.size(); ++i) systems.push_back(Make("Effect " + std::to_string(i), {0, 0}));
    // Built inactive and enabled like a scene's components: fields first, then create and enable.
    go->SetActive(false);
    auto* weather = go->AddComponent<Weather>();
    weather->parentLevel.Reset(level);
    weather->levelLoaded.Set(Channel());
    for (size_t i = 0; i < kinds.size(); ++i)
        weather->weatherConditions.push_back({kinds[i], Handle<GameObject>(systems[i])});
    go->SetActive(true);
    // Being enabled is not enough to show an effect: the level has not had its first frame, so the
    // channel is still silent.
    EXPECT_EQ(Shown(*weather), (std::vector<bool>{false, false, false, false}));
    Frames(1);
    EXPECT_EQ(Shown(*weather), (std::vector<bool>{false, true, false, true}));

    // Disabled, it no longer hears the channel; enabled again, it does.
    def_->weather = WeatherKind::Foggy;
    weather->SetEnabled(false);
    Channel()->Raise();
    EXPECT_EQ(Shown(*weather), (std::vector<bool>{false, true, false, true}));
    weather->SetEnabled(true);
    // The weather is read again at each raise. The definition now says Foggy, so entries 1 and 3
    // are hidden and entry 2 is shown.
    Channel()->Raise();
    EXPECT_EQ(Shown(*weather), (std::vector<bool>{false, false, true, false}));
}

} // namespace

namespace {

/// The shipped scenes' weather: placed from the template, it finds the scene's level and shows the
/// effect of whatever weather the level's definition has.
class SceneWeatherTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(ShippedScenes::Open(world, 7)); }
    void TearDown() override { ShippedScenes::Close(world); }
    World world;
};

TEST_P(SceneWeatherTest, ShowsTheEffectOfTheDefinitionsWeatherOnly) {
    // The kinds are cast from 0 to 3, and 0 must be the one that matches no condition. A new kind
    // needs a higher limit here.
    for (int kind = 0; kind <= 3; ++kind) {
        SCOPED_TRACE(testing::Message() << "weather " << kind);
        LogCapture logs;
        // The scene is loaded again for each kind, so each pass has a level whose first frame is
        // still to come.
        ASSERT_TRUE(SceneManager::LoadSceneNow(GetParam()));
        Level* level = world.FindObjectOfType<Level>();
        ASSERT_TRUE(level && level->LevelDef());
        const WeatherKind shipped = level->LevelDef()->weather;
        level->LevelDef()->weather = static_cast<WeatherKind>(kind); // before the level's first frame
        auto* weather = world.FindObjectOfType<Weather>();
        ASSERT_NE(weather, nullptr);
        EXPECT_EQ(weather->ParentLevel(), level);
        ASSERT_EQ(weather->weatherConditions.size(), 3u);
        for (int i = 0; i < 3; ++i) world.Tick(1.f / 60);
        int shown = 0;
        for (auto& c : weather->weatherConditions) {
            EXPECT_EQ(c.system->ActiveSelf(), static_cast<int>(c.weather) == kind) << c.system->Name();
            shown += c.system->ActiveSelf();
        }
        // Kinds 1 to 3 must show exactly one effect, so a kind that is absent from the list or
        // listed twice fails here.
        EXPECT_EQ(shown, kind == 0 ? 0 : 1);
        EXPECT_EQ(logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error), 0) << logs.Dump();
        // The definition is put back because it may be kept between loads; the next pass would
        // then take this test's kind for the shipped one.
        level->LevelDef()->weather = shipped;
        EXPECT_EQ(shipped, WeatherKind::Fair) << "both scenes are fair";
    }
}

// Each name becomes its own run. A scene added here must have three weather conditions and ship
// with fair weather to pass.
INSTANTIATE_TEST_SUITE_P(Scenes, SceneWeatherTest, ::testing::Values("Level01", "HazardYard"));

} // namespace

#pragma once
// The shipped LevelSelect scene over the game's real templates and art, stepped by hand, with a
// walkthrough made in the test (levels M1..Mn, bonus level MB) or the game's own.
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/ProjectSettings.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/PhysicsSettings2D.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Scenes/SceneLoader.h"
#include "Engine/Scenes/SceneManager.h"
#include "Flow/GameConfigSO.h"
#include "Flow/GameController.h"
#include "Flow/GameDataSync.h"
#include "Flow/GameState.h"
#include "Flow/LevelSO.h"
#include "LevelSelect/BonusEntry.h"
#include "LevelSelect/CameraRig.h"
#include "LevelSelect/Entry.h"
#include "LevelSelect/LevelSelect.h"
#include "LevelSelect/Selector.h"
#include "LevelSelect/SelectorController.h"
#include "LevelSelect/Stations.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace map_test {

using namespace Engine;
using State = LevelSO::State;

/// Keeps every log line of the test.
class LogCapture : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override {
        lines.emplace_back(message);
        if (level == LogLevel::Warning) warnings.emplace_back(message);
    }
    int Count(const std::string& text) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    std::vector<std::string> lines, warnings;
};

/// Counts progress saves instead of writing them.
class CountingSync : public GameDataSync {
public:
    explicit CountingSync(std::shared_ptr<int> saves) : saves_(std::move(saves)) {}
    bool SaveSerializedProgress(const std::string&) override {
        ++*saves_;
        return true;
    }
    void LoadSerializedProgress(std::function<void(const std::string&)> cb) override { cb(""); }
    void ClearSavedProgress() override {}

private:
    std::shared_ptr<int> saves_;
};

/// a followed by the number n (appending keeps a compiler's false alarm about overlapping copies away).
inline std::string Numbered(std::string a, int n) {
    a.append(std::to_string(n));
    return a;
}

class MapTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        log = std::make_shared<LogCapture>();
        Log::AddSink(log);
        AssetDatabase::Get().Clear();
        AssetDatabase::Get().SetRoots(KELO_SOURCE_ASSETS_DIR, KELO_GENERATED_ASSETS_DIR);
        ProjectSettings::Get().Load(AssetDatabase::Get().FindFile("settings/project.json"));
        PhysicsSettings2D::Get().Reset();
        SceneLoader::ClearTemplateCache();
        SceneManager::Reset();
        ASSERT_TRUE(SceneManager::LoadBuildList());
        Time::Reset();
        Time::SetFixedDeltaTime(0.02f);
        Random::SetSeed(7);
        GameController::ResetForTests();
        GameState::Reset();
        saves = std::make_shared<int>(0);
        std::shared_ptr<int> s = saves;
        GameDataSync::SetImplementationFactory([s] { return std::make_unique<CountingSync>(s); });
        world.MakeCurrent();
        SceneManager::Attach(world);
    }
    void TearDown() override {
        world.Clear();
        SceneManager::Reset();
        GameDataSync::SetImplementationFactory({});
        GameState::Reset();
        GameController::ResetForTests();
        AssetDatabase::Get().Clear();
        SceneLoader::ClearTemplateCache();
        Log::RemoveSink(log);
        Log::SetConsoleEnabled(true);
    }

    /// A walkthrough of n levels M1..Mn (M1 open from the start), the bonus level MB when bonus is
    /// set, and milestone templates by walkthrough index. Registered as data/test/Map.
    std::string MakeConfig(int n, bool bonus = true, std::vector<std::pair<int, std::string>> milestones = {}) {
        auto config = std::make_unique<GameConfigSO>();
        levels.clear();
        for (int i = 1; i <= n; ++i) levels.push_back(MakeLevel(Numbered("M", i), i == 1));
        config->walkthrough.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            config->walkthrough[static_cast<size_t>(i)].levelDef.Set(levels[static_cast<size_t>(i)]);
        for (auto& [i, t] : milestones) config->walkthrough[static_cast<size_t>(i)].milestonePrefab = t;
        bonusLevel = bonus ? MakeLevel("MB", false) : nullptr;
        config->bonusLevel.Set(bonusLevel);
        const std::string path = Numbered("data/test/Map", ++configs);
        gameConfig = static_cast<GameConfigSO*>(AssetDatabase::Get().Add(path, std::move(config)));
        return path;
    }
    LevelSO* MakeLevel(const std::string& id, bool open) {
        auto l = std::make_unique<LevelSO>();
        l->levelId = id;
        l->SetName(id);
        l->accessibleInitialGameState = open;
        return static_cast<LevelSO*>(
            AssetDatabase::Get().Add(Numbered("data/test/" + id + "-", configs), std::move(l)));
    }
    LevelSO* M(int i) const { return levels[static_cast<size_t>(i - 1)]; }
    /// Sets level states in walkthrough order ("2210": M1 Finished, M2 Finished, M3 Accessible, M4 Pending).
    void SetStates(const std::string& states) {
        for (size_t i = 0; i < states.size(); ++i)
            GameState::SetLevelState(levels[i], static_cast<State>(states[i] - '0'));
    }

    /// Builds the shipped map scene with the walkthrough at configPath in place of the game's.
    void OpenMap(const std::string& configPath) {
        std::optional<Json> doc = AssetDatabase::Get().ReadJson("scenes/LevelSelect.json");
        ASSERT_TRUE(doc.has_value());
        for (auto& o : (*doc)["objects"]) {
            auto comps = o.find("components");
            if (comps == o.end()) continue;
            for (auto& c : *comps)
                if (c["type"] == "LevelSelect") c["gameConfig"] = configPath;
        }
        std::vector<GameObject*> roots;
        ASSERT_TRUE(SceneLoader::Build(*doc, "LevelSelect", world, nullptr, roots));
        Bind();
    }
    /// The game's own scene through the scene manager, as the flow loads it.
    void OpenShippedMap() {
        ASSERT_TRUE(SceneManager::LoadSceneNow("LevelSelect"));
        gameConfig = AssetDatabase::Get().Load<GameConfigSO>("data/GameConfig");
        Bind();
    }
    void Bind() {
        map = world.FindObjectOfType<LevelSelect>();
        ASSERT_NE(map, nullptr);
        row = map->GetStations();
        selector = map->GetSelector();
        ASSERT_NE(row, nullptr);
        ASSERT_NE(selector, nullptr);
        controller = selector->Controller();
        ASSERT_NE(controller, nullptr);
    }
    /// Tears the map down as leaving the scene would, for a second visit.
    void CloseMap() {
        world.Clear();
        map = nullptr;
        row = nullptr;
        selector = nullptr;
        controller = nullptr;
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.Tick(0.02f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }
    /// One value of the level-selection Movement action.
    void Push(float x, float y) { controller->OnMovementValue({x, y}); }
    /// Past the selector's introduction and input hold (a new level's is the longest).
    void WaitForInput() { Seconds(5.2f); }

    World world;
    std::shared_ptr<LogCapture> log;
    std::shared_ptr<int> saves;
    std::vector<LevelSO*> levels;
    LevelSO* bonusLevel = nullptr;
    GameConfigSO* gameConfig = nullptr;
    int configs = 0;
    LevelSelect* map = nullptr;
    Stations* row = nullptr;
    Selector* selector = nullptr;
    SelectorController* controller = nullptr;
};

} // namespace map_test

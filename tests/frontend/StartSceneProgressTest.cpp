// A run started on some scene by the command line reads the stored progress before that scene's
// objects exist; a run started on "Startup" or "Home" leaves the reading to the home screen.
#include "Flow/GameConfigSO.h"
#include "FrontendFixture.h"

using namespace frontend_test;

namespace {

constexpr const char* kCompleted =
    R"({"levelStates":{"keys":["Level01","LeafStorm"],"values":[3,1]},"intermezzoStates":{"keys":["Intro"],"values":[1]}})";

class StartScene : public FrontendTest {};

} // namespace

TEST_F(StartScene, FirstSceneOtherThanStartupOrHomeReadsProgressBeforeItStarts) {
    struct Case {
        const char* scene;
        bool readsFirst;
    } cases[] = {{"Level01", true}, {"Intro", true}, {"Startup", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        GameState::Reset();
        Store(kCompleted);
        GameController::LoadProgressBeforeFirstScene();
        bool knownWhileLoading = false;
        Engine::SceneManager::SceneLoaded().AddListener(this, "probe", [&](const std::string&, Engine::LoadSceneMode) {
            knownWhileLoading = GameState::LevelStates().Count() == 2;
        });
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow(c.scene));
        Engine::SceneManager::SceneLoaded().RemoveListener(this, "probe");
        EXPECT_EQ(knownWhileLoading, c.readsFirst);
        // Only the run's first scene: later loads read nothing more.
        GameState::Reset();
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow(c.scene));
        EXPECT_EQ(GameState::LevelStates().Count(), 0u);
    }
}

TEST_F(StartScene, ALevelExitOnAStartedLevelKeepsWhatWasStored) {
    Store(kCompleted);
    GameController::LoadProgressBeforeFirstScene();
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Level01"));
    auto* config = Engine::AssetDatabase::Get().Load<GameConfigSO>("data/GameConfig");
    ASSERT_NE(config, nullptr);
    LevelSO* level = config->FirstLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->levelId, "Level01");
    EXPECT_EQ(level->GetState(), LevelSO::State::Completed);
    // Only reaching the threshold this time: a Completed level stays so and nothing is saved.
    EXPECT_FALSE(GameController::LevelFinished(level, false, config->GetNextLevel(level)));
    EXPECT_EQ(Stored(), kCompleted);
}

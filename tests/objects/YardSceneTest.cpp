// The object yards (one scene per family of level objects) load cleanly as level scenes.
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Scenes/SceneManager.h"
#include "Game/Leaf/LeafRuntimeSetSO.h"
#include "Game/Level/Level.h"
#include "Game/Player/Player.h"
#include "level/ShippedScenes.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

class YardSceneTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(ShippedScenes::Open(world, 5)); }
    void TearDown() override { ShippedScenes::Close(world); }
    World world;
};

TEST_P(YardSceneTest, LoadsWithoutWarningsAsALevelOutsideTheWalkthrough) {
    const std::string name = GetParam();
    const auto& list = SceneManager::BuildList();
    auto at = std::find(list.begin(), list.end(), name);
    ASSERT_NE(at, list.end()) << name << " is not in the build list";
    EXPECT_GT(at - list.begin(), std::find(list.begin(), list.end(), "Level01") - list.begin());

    LogCapture logs;
    ASSERT_TRUE(SceneManager::LoadSceneNow(name));
    for (int i = 0; i < 3; ++i) world.Tick(1.f / 60);
    EXPECT_EQ(logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error), 0) << logs.Dump();
    Level* level = world.FindObjectOfType<Level>();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->LevelDef(), nullptr);
    EXPECT_EQ(level->LevelDef()->levelId, name);
    EXPECT_NE(world.FindObjectOfType<Player>(), nullptr);
    auto* leaves = AssetDatabase::Get().Load<LeafRuntimeSetSO>("data/sets/leaves");
    ASSERT_NE(leaves, nullptr);
    EXPECT_GE(leaves->Count(), 10);
}

INSTANTIATE_TEST_SUITE_P(Yards, YardSceneTest, ::testing::Values("HazardYard", "ToyYard"));

} // namespace

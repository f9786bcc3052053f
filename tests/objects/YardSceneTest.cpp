// The object yards (one scene per family of level objects) load cleanly as level scenes.
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Scenes/SceneManager.h"
#include "Game/Leaf/LeafRuntimeSetSO.h"
#include "Game/Level/Level.h"
#include "Game/Pit/PitBoundsLink.h"
#include "Game/Player/Player.h"
#include "Game/Scenery/Bounds.h"
#include "level/ShippedScenes.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Each parameter gets its own World, opened before the test body and closed after it. The
// fatal-failure wrapper matters: if opening the scenes fails fatally, gtest skips the body but
// still runs TearDown, so Close must cope with a partly finished Open.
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
    // With Level01 at index 1 and the yard at 4, 4 > 1 passes. If Level01 were absent, find would
    // return end, whose offset no valid index exceeds, so the check would fail too.
    EXPECT_GT(at - list.begin(), std::find(list.begin(), list.end(), "Level01") - list.begin());

    // Capturing starts before the load, so messages from loading count as well as those from the
    // three frames that follow.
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
    // Read after the ticks, so objects have had frames in which to start up. Exactly ten leaves is
    // enough.
    EXPECT_GE(leaves->Count(), 10);
}

INSTANTIATE_TEST_SUITE_P(Yards, YardSceneTest, ::testing::Values("HazardYard", "ToyYard"));

} // namespace

namespace {

class PitBoundsTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(ShippedScenes::Open(world, 5)); }
    void TearDown() override { ShippedScenes::Close(world); }
    World world;
};

// The pit comes from a template; the scene points it at its own bounds object through the instance.
TEST_P(PitBoundsTest, ThePitIsLinkedToTheLevelsBounds) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(GetParam()));
    world.Tick(1.f / 60);
    auto* link = world.FindObjectOfType<PitBoundsLink>();
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->worldBounds.Get(), nullptr);
    // This compares addresses: a link to some other Bounds object would fail even if it had the
    // same values.
    EXPECT_EQ(link->worldBounds.Get(), world.FindObjectOfType<Bounds>());
    ASSERT_NE(link->worldBounds->Bottom(), nullptr);
    EXPECT_LT(link->worldBounds->Bottom()->Position().y, 0.f) << "the bottom lies below the ground line";
}

INSTANTIATE_TEST_SUITE_P(Scenes, PitBoundsTest, ::testing::Values("Level01", "HazardYard", "ToyYard"));

} // namespace

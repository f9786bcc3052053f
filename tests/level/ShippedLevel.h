#pragma once
// A shipped level scene loaded as the game loads it, and the checks every level's scene test makes of
// its definition and its leaves.
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/World.h"
#include "Engine/Scenes/SceneManager.h"
#include "Flow/LevelSO.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Leaf/LeafRuntimeSetSO.h"
#include "Game/Pit/Pit.h"
#include "level/ShippedScenes.h"
#include <gtest/gtest.h>
#include <string>

class ShippedLevelTest : public ::testing::Test {
protected:
    ShippedLevelTest(const char* scene, uint32_t seed) : scene_(scene), seed_(seed) {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShippedScenes::Open(world, seed_));
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow(scene_));
    }
    void TearDown() override { ShippedScenes::Close(world); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.f / 60);
    }
    static LeafRuntimeSetSO* Leaves() {
        return Engine::AssetDatabase::Get().Load<LeafRuntimeSetSO>("data/sets/leaves");
    }

    /// The level's three welcoming lines, "sound/vo/vo_welcome_<nn>_a" to "_c", rendered and loaded.
    static void ExpectWelcomeLines(const LevelSO& def, const std::string& nn) {
        ASSERT_EQ(def.welcomingVOSet.items.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const std::string line = "sound/vo/vo_welcome_" + nn + "_" + static_cast<char>('a' + i);
            ASSERT_NE(def.welcomingVOSet.items[i].Get(), nullptr) << line;
            EXPECT_EQ(def.welcomingVOSet.items[i].Get(), Engine::AssetDatabase::Get().Load<Engine::AudioClip>(line));
        }
    }
    /// Every leaf spawned and counted by the pit, which is still closed and opens at `toUnlock`.
    void ExpectLeavesAndClosedPit(int total, int toUnlock) {
        EXPECT_EQ(Leaves()->Count(), total);
        EXPECT_EQ(static_cast<int>(world.FindObjectsOfType<Leaf>().size()), total);
        Pit* pit = world.FindObjectOfType<Pit>();
        ASSERT_NE(pit, nullptr);
        EXPECT_EQ(pit->TotalLeavesCount(), total);
        EXPECT_EQ(pit->RemainingLeavesCountToUnlock(), toUnlock);
        EXPECT_FALSE(pit->Unlocked());
    }

    Engine::World world;

private:
    const char* scene_;
    uint32_t seed_;
};

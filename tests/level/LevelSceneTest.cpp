// The shipped level scenes load cleanly and are wired as the level runtime expects.
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/ProjectSettings.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/PhysicsSettings2D.h"
#include "Engine/Scenes/SceneLoader.h"
#include "Engine/Scenes/SceneManager.h"
#include "Flow/GameController.h"
#include "Game/Camera/ImpulseSourceController.h"
#include "Game/Camera/ImpulseSourceManager.h"
#include "Game/Camera/VCamController.h"
#include "Game/Camera/VCamManager.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Level/Level.h"
#include "Game/Pit/Pit.h"
#include "Game/Player/Player.h"
#include "Game/Player/PlayerMovement.h"
#include "level/ShippedScenes.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Each test starts with a world opened through ShippedScenes and closes it again, then loads one
// scene by name and ticks a few frames before it looks for objects.
class LevelSceneTest : public ::testing::Test {
protected:
    // A fatal failure inside a helper only returns from that helper; the wrapper passes it on to
    // SetUp, so the test body is not run on a half-opened world.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(ShippedScenes::Open(world, 3)); }
    void TearDown() override { ShippedScenes::Close(world); }
    void Frames(int n) {
        // Steps are a fixed 1/60 s whatever the real time, so Frames(3) advances the scene by 0.05
        // s.
        for (int i = 0; i < n; ++i) world.Tick(1.f / 60);
    }
    static LeafRuntimeSetSO* Leaves() { return AssetDatabase::Get().Load<LeafRuntimeSetSO>("data/sets/leaves"); }

    World world;
};

TEST_F(LevelSceneTest, BuildListKeepsStartupAndHomeFirstAndListsTheLevelScenes) {
    const auto& list = SceneManager::BuildList();
    // Must stop the test here, because the next lines index the list; four covers the two fixed
    // entries and the two level scenes.
    ASSERT_GE(list.size(), 4u);
    EXPECT_EQ(list[0], "Startup");
    EXPECT_EQ(list[1], "Home");
    for (const char* s : {"Level01", "LeafStorm"}) {
        EXPECT_NE(std::find(list.begin(), list.end(), s), list.end()) << s;
        EXPECT_TRUE(SceneManager::SceneExists(s)) << s;
    }
}

TEST_F(LevelSceneTest, BreezyMeadowStartsCleanWithFiveLeavesAndTheCameraOnKelo) {
    // Capturing starts before the load, so complaints raised while the scene is being built count
    // as well as those from the first frames.
    LogCapture logs;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level01"));
    Frames(3);
    EXPECT_EQ(logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error), 0) << logs.Dump();

    Level* level = world.FindObjectOfType<Level>();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->LevelDef(), nullptr);
    EXPECT_EQ(level->LevelDef()->levelId, "Level01");
    EXPECT_EQ(level->LevelDef()->story, "Breezy Meadow");
    EXPECT_EQ(GameController::LastLoadedLevel, level->LevelDef());

    // One marker of five; the pit opens at four.
    EXPECT_EQ(Leaves()->Count(), 5);
    // The runtime set and the scene are counted separately: a leaf that is present but not
    // registered would make the two differ.
    EXPECT_EQ(static_cast<int>(world.FindObjectsOfType<Leaf>().size()), 5);
    Pit* pit = world.FindObjectOfType<Pit>();
    ASSERT_NE(pit, nullptr);
    EXPECT_EQ(pit->TotalLeavesCount(), 5);
    // 5 × 0.75 = 3.75 rounds to 4, and nothing has been collected yet.
    EXPECT_EQ(pit->RemainingLeavesCountToUnlock(), 4);

    // The camera rig registered itself and follows Kelo; his stomp reaches the shake source.
    Player* kelo = world.FindObjectOfType<Player>();
    ASSERT_NE(kelo, nullptr);
    auto* vcams = AssetDatabase::Get().Load<VCamManager>("data/VCamManager");
    ASSERT_NE(vcams->Controller(), nullptr);
    EXPECT_EQ(vcams->Controller()->VirtualCamera()->Follow(), &kelo->transform());
    auto* shakes = AssetDatabase::Get().Load<ImpulseSourceManager>("data/ImpulseSourceManager");
    ASSERT_NE(shakes->Controller(), nullptr);
    auto* movement = kelo->gameObject().GetComponent<PlayerMovement>();
    ASSERT_NE(movement, nullptr);
    // Compares identity: the movement must hold the same manager asset whose controller was
    // checked above.
    EXPECT_EQ(movement->cameraShakeImpulseSourceManager.Get(), shakes);
}

TEST_F(LevelSceneTest, LeafStormHoldsFiveHundredLeaves) {
    LogCapture logs;
    ASSERT_TRUE(SceneManager::LoadSceneNow("LeafStorm"));
    Frames(2);
    EXPECT_EQ(logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error), 0) << logs.Dump();
    EXPECT_EQ(Leaves()->Count(), 500);
    // Guards the dereference on the next line.
    ASSERT_NE(world.FindObjectOfType<Level>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Level>()->LevelDef()->levelId, "LeafStorm");
}

} // namespace

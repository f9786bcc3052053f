// Treehouse Climb loads cleanly, holds its pieces, keeps the camera on the tree, and its vent and breezes
// bring the leaves of the ground up the trunk and along the top branch into the pit.
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scenes/SceneManager.h"
#include "Flow/GameController.h"
#include "Game/Air/Airstream.h"
#include "Game/Camera/CameraLockAxis.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Leaf/LeafDynamics.h"
#include "Game/Level/Level.h"
#include "Game/Mechanics/Drum.h"
#include "Game/Mechanics/Roller.h"
#include "Game/Mechanics/Seesaw.h"
#include "Game/Pit/Pit.h"
#include "Game/Player/Player.h"
#include "level/ShippedLevel.h"
#include "level/ShippedScenes.h"
#include <gtest/gtest.h>

using namespace Engine;

namespace {

class Level03SceneTest : public ShippedLevelTest {
protected:
    Level03SceneTest() : ShippedLevelTest("Level03", 3) {}
    void PutKelo(Vec2 p) {
        Player* kelo = world.FindObjectOfType<Player>();
        ASSERT_NE(kelo, nullptr);
        auto* rb = kelo->gameObject().GetComponent<Rigidbody2D>();
        ASSERT_NE(rb, nullptr);
        rb->SetPosition(p);
        rb->SetVelocity({0, 0});
    }
};

TEST_F(Level03SceneTest, StartsCleanWithTenLeavesItsDefinitionAndEveryPiece) {
    LogCapture logs;
    Frames(3);
    EXPECT_EQ(logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error), 0) << logs.Dump();

    Level* level = world.FindObjectOfType<Level>();
    ASSERT_NE(level, nullptr);
    const LevelSO* def = level->LevelDef();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->levelId, "Level03");
    EXPECT_EQ(def->story, "Treehouse Climb");
    EXPECT_EQ(GameController::LastLoadedLevel, def);
    EXPECT_EQ(AssetDatabase::Get().PathOf(def->ambience.Get()), "sound/ambience/amb_forest");
    EXPECT_EQ(def->musicTrack, ZelmLib::Music::MusicTrack::Track9);
    ExpectWelcomeLines(*def, "03");

    // Two piles of five; the pit on the top branch opens at eight.
    auto* leaves = AssetDatabase::Get().Load<LeafRuntimeSetSO>("data/sets/leaves");
    EXPECT_EQ(leaves->Count(), 10);
    Pit* pit = world.FindObjectOfType<Pit>();
    ASSERT_NE(pit, nullptr);
    EXPECT_EQ(pit->TotalLeavesCount(), 10);
    EXPECT_EQ(pit->RemainingLeavesCountToUnlock(), 8);
    EXPECT_GT(pit->transform().Position().y, 9.f);

    EXPECT_NE(world.FindObjectOfType<Airstream>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<Drum>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<Seesaw>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<Roller>(), nullptr);
    // The lock sits beside the virtual camera, where the camera reads its extensions.
    auto* lock = world.FindObjectOfType<CameraLockAxis>();
    ASSERT_NE(lock, nullptr);
    EXPECT_FLOAT_EQ(lock->xPosition, 10);
    EXPECT_NE(lock->gameObject().GetComponent<VirtualCamera>(), nullptr);
}

TEST_F(Level03SceneTest, TheCameraStaysOnTheTreeAndRisesWithKelo) {
    Frames(2);
    struct Case {
        Vec2 kelo;
    };
    float lowY = 0, highY = 0;
    for (Case c : {Case{{-3, 0.5f}}, Case{{22, 10.5f}}}) {
        PutKelo(c.kelo);
        Frames(240);
        Vec3 cam = Camera::Main()->transform().Position();
        EXPECT_FLOAT_EQ(cam.x, 10) << "Kelo at " << c.kelo.x;
        (c.kelo.y < 5 ? lowY : highY) = cam.y;
    }
    EXPECT_GT(highY, lowY + 2);
}

TEST_F(Level03SceneTest, LeavesBlownIntoTheTrunkRideTheVentUpAndTheBreezeCarriesThemIntoThePit) {
    Frames(2);
    // Kelo waits on the top branch's far end, out of the leaves' way.
    PutKelo({22.5f, 10.5f});
    auto leaves = world.FindObjectsOfType<Leaf>();
    ASSERT_EQ(leaves.size(), 10u);
    // Every leaf at the foot of the hollow trunk, where Kelo's blowing leaves them.
    for (size_t i = 0; i < leaves.size(); ++i) {
        Rigidbody2D* rb = leaves[i]->Dynamics()->Rigidbody();
        rb->SetPosition({-3.5f + 0.3f * static_cast<float>(i), 0.4f});
        rb->SetVelocity({0, 0});
    }
    Pit* pit = world.FindObjectOfType<Pit>();
    ASSERT_NE(pit, nullptr);
    Frames(60 * 40);
    EXPECT_EQ(Pit::CollectedLeavesCount, 10);
    EXPECT_TRUE(pit->AllLeavesCollected());
}

} // namespace

// Foggy Pond loads cleanly with its ten leaves on the shore, the pit on the island across the water,
// the portal pair that carries leaves over, and a definition that gives it fog, the pond sound and
// its greetings. A leaf sent into the shore portal reaches the pit; one dropped in the pond comes back.
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scenes/SceneManager.h"
#include "Flow/GameController.h"
#include "Flow/LevelSO.h"
#include "Game/Air/Airflow.h"
#include "Game/Fire/Wildfire.h"
#include "Game/Hanging/Liana.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Level/Level.h"
#include "Game/Pit/Pit.h"
#include "Game/Player/Player.h"
#include "Game/Portal/Portal.h"
#include "Game/Scenery/FishVisual.h"
#include "level/ShippedLevel.h"
#include "level/ShippedScenes.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Checks the Level05 scene first as data, then as a layout, then by sending leaves along its two
// routes. The layout test proves an order along x from Kelo through the piles, shore portal,
// water, island portal and pit to the campfire. The last two tests pick a leaf, place its body
// near the portal or over the water, and step frames until the pit's counter or the leaf's state
// changes. Portals and fires are found by object name, so renaming those objects in the scene
// breaks the tests.
class Level05SceneTest : public ShippedLevelTest {
protected:
    Level05SceneTest() : ShippedLevelTest("Level05", 5) {}
    // Returns the first portal whose object has this name, or null if there is none, so callers
    // assert on the result before using it.
    Portal* PortalNamed(const std::string& name) {
        for (Portal* p : world.FindObjectsOfType<Portal>())
            if (p->gameObject().Name() == name) return p;
        return nullptr;
    }
    // The pond's water and the campfire are both Wildfire components, so looking up by type alone
    // could return either; the name tells them apart.
    Wildfire* FireNamed(const std::string& name) {
        for (Wildfire* w : world.FindObjectsOfType<Wildfire>())
            if (w->gameObject().Name() == name) return w;
        return nullptr;
    }
};

TEST_F(Level05SceneTest, FoggyPondStartsCleanWithTenLeavesAndItsDefinition) {
    LogCapture logs;
    Frames(5);
    EXPECT_EQ(logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error), 0) << logs.Dump();

    Level* level = world.FindObjectOfType<Level>();
    ASSERT_NE(level, nullptr);
    const LevelSO* def = level->LevelDef();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->levelId, "Level05");
    EXPECT_EQ(def->story, "Foggy Pond");
    EXPECT_EQ(GameController::LastLoadedLevel, def);
    EXPECT_EQ(def->weather, LevelSO::Weather::Foggy);
    EXPECT_EQ(def->musicTrack, ZelmLib::Music::MusicTrack::Track10);
    auto& assets = AssetDatabase::Get();
    ASSERT_NE(def->ambience.Get(), nullptr) << "the pond ambience renders and loads";
    // Passes only if both paths lead to the same loaded clip object, not merely to an equal one.
    EXPECT_EQ(def->ambience.Get(), assets.Load<AudioClip>("sound/ambience/amb_pond"));
    ExpectWelcomeLines(*def, "05");

    ExpectLeavesAndClosedPit(10, 8);
}

TEST_F(Level05SceneTest, ThePitIsOnTheIslandAndThePortalPairLeadsThere) {
    Frames(2);
    Player* kelo = world.FindObjectOfType<Player>();
    Pit* pit = world.FindObjectOfType<Pit>();
    Portal* shore = PortalNamed("Portal Shore");
    Portal* island = PortalNamed("Portal Island");
    Wildfire* water = FireNamed("PondWater");
    Wildfire* campfire = FireNamed("Campfire");
    ASSERT_NE(kelo, nullptr);
    ASSERT_NE(pit, nullptr);
    ASSERT_NE(shore, nullptr);
    ASSERT_NE(island, nullptr);
    ASSERT_NE(water, nullptr);
    ASSERT_NE(campfire, nullptr);
    // The two lookups above would not notice a third portal, so the total is checked too.
    EXPECT_EQ(world.FindObjectsOfType<Portal>().size(), 2u);
    // The link is checked from both ends, because a pair joined in one direction only would pass
    // one of these lines.
    EXPECT_EQ(shore->LinkedPortal(), island);
    EXPECT_EQ(island->LinkedPortal(), shore);
    EXPECT_EQ(shore->Orientation(), ZelmLib::Motion::Orientation::Left) << "its mouth takes leaves blown right";
    EXPECT_EQ(island->Orientation(), ZelmLib::Motion::Orientation::Right) << "it shoots them on towards the pit";

    const float keloX = kelo->transform().Position().x;
    const float shoreX = shore->transform().Position().x;
    const float waterX = water->transform().Position().x;
    const float islandX = island->transform().Position().x;
    const float pitX = pit->transform().Position().x;
    for (Leaf* leaf : world.FindObjectsOfType<Leaf>()) {
        const float x = leaf->SpawnPosition().x;
        EXPECT_GT(x, keloX) << "Kelo starts behind the piles, so walking right blows them";
        EXPECT_LT(x, shoreX - 2.f) << "the piles lie on the shore, before its portal";
    }
    // Together with the leaf checks above this fixes the order along x: Kelo, piles, shore portal,
    // water, island portal, pit.
    EXPECT_LT(shoreX, waterX);
    EXPECT_LT(waterX, islandX);
    EXPECT_LT(islandX, pitX);
    EXPECT_GT(campfire->transform().Position().x, pitX) << "the campfire burns what overshoots the pit";

    // A breeze over the water, one on the island towards the pit; the vine and the fish.
    int overWater = 0, towardsPit = 0;
    for (Airflow* a : world.FindObjectsOfType<Airflow>()) {
        const float x = a->transform().Position().x;
        // With the water at 10, a breeze counts as over it between 9 and 11, whatever its
        // direction.
        if (std::abs(x - waterX) < 1.f) ++overWater;
        // With the island portal at 16 and the pit at 22, a breeze counts between 15 and 22, and
        // only if its force has a positive x.
        if (x > islandX - 1.f && x < pitX && a->localForceVector.x > 0) ++towardsPit;
    }
    EXPECT_EQ(overWater, 1);
    EXPECT_EQ(towardsPit, 1);
    EXPECT_EQ(world.FindObjectsOfType<Liana>().size(), 1u);
    auto fish = world.FindObjectsOfType<FishVisual>();
    ASSERT_EQ(fish.size(), 1u);
    EXPECT_LT(fish[0]->transform().Position().y, 0.f) << "the fish swims below the water line";
}

TEST_F(Level05SceneTest, ALeafBlownIntoTheShorePortalLandsInTheIslandPit) {
    Frames(2);
    Portal* shore = PortalNamed("Portal Shore");
    ASSERT_NE(shore, nullptr);
    Leaf* leaf = world.FindObjectsOfType<Leaf>().front();
    auto* rb = leaf->gameObject().GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    // The counter is static and shared, so the test measures the change from here instead of
    // assuming that it starts at zero.
    const int before = Pit::CollectedLeavesCount;
    const float shoreX = shore->transform().Position().x;
    // Starts 1.5 units short of the portal and moves right at 3 units per second, so the leaf has
    // to enter by itself rather than being placed inside.
    rb->SetPosition({shoreX - 1.5f, 0.4f});
    rb->SetVelocity({3.f, 0});
    // Stops at the first change of the counter, and after 600 frames at the latest if the leaf
    // gets stuck.
    for (int f = 0; f < 600 && Pit::CollectedLeavesCount == before; ++f) Frames(1);
    EXPECT_EQ(Pit::CollectedLeavesCount, before + 1) << "the island portal and its breeze take the leaf into the pit";
    // A leaf that ended in the water or the campfire would be burned, so this confirms that it
    // came through whole.
    EXPECT_NE(leaf->CurrentState(), Leaf::State::Burned);
}

TEST_F(Level05SceneTest, ALeafDroppedInThePondComesBackToItsPile) {
    Frames(2);
    Wildfire* water = FireNamed("PondWater");
    ASSERT_NE(water, nullptr);
    Leaf* leaf = world.FindObjectsOfType<Leaf>().front();
    // Kept from before the move, as the place the leaf must return to.
    const Vec3 spawn = leaf->SpawnPosition();
    auto* rb = leaf->gameObject().GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    const float waterX = water->transform().Position().x;
    // Set one unit right of the water's own x and above it with no speed, so the leaf falls in.
    rb->SetPosition({waterX + 1.f, 0.8f});
    rb->SetVelocity({0, 0});
    int frames = 0;
    while (leaf->CurrentState() != Leaf::State::Burned && frames < 120) {
        Frames(1);
        ++frames;
    }
    // Has to be fatal: if the leaf had never burned, the next loop would end at once and the
    // respawn check would pass without a respawn.
    ASSERT_EQ(leaf->CurrentState(), Leaf::State::Burned) << "the water takes the leaf";
    // Reuses the counter with a fresh limit of 300 frames for the respawn.
    for (frames = 0; leaf->CurrentState() == Leaf::State::Burned && frames < 300; ++frames) Frames(1);
    ASSERT_NE(leaf->CurrentState(), Leaf::State::Burned) << "the leaf respawns";
    EXPECT_NEAR(rb->Position().x, spawn.x, 1.f) << "back on the shore at its pile";
    EXPECT_EQ(Leaves()->Count(), 10) << "no leaf is lost for good";
}

} // namespace

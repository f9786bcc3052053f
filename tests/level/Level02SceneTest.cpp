// Candle Lane loads cleanly with its ten leaves, its candles between the piles and the pit, its
// swinging bell and vine, and a definition that gives it the dusk sound and its greetings.
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scenes/SceneManager.h"
#include "Flow/GameController.h"
#include "Flow/LevelSO.h"
#include "Game/Fire/Candle.h"
#include "Game/Hanging/HangingBell.h"
#include "Game/Hanging/Liana.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Level/Level.h"
#include "Game/Pit/Pit.h"
#include "Game/Player/Player.h"
#include "level/ShippedLevel.h"
#include "level/ShippedScenes.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

class Level02SceneTest : public ShippedLevelTest {
protected:
    Level02SceneTest() : ShippedLevelTest("Level02", 5) {}
};

TEST_F(Level02SceneTest, CandleLaneStartsCleanWithTenLeavesAndItsDuskDefinition) {
    // The fixture's SetUp is over by now, so this covers the frames below and not what was logged
    // during set-up.
    LogCapture logs;
    Frames(5);
    EXPECT_EQ(logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error), 0) << logs.Dump();

    Level* level = world.FindObjectOfType<Level>();
    ASSERT_NE(level, nullptr);
    const LevelSO* def = level->LevelDef();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->levelId, "Level02");
    EXPECT_EQ(def->story, "Candle Lane");
    // Compares pointers: the controller must hold this very definition, not one with equal
    // contents.
    EXPECT_EQ(GameController::LastLoadedLevel, def);
    EXPECT_EQ(def->weather, LevelSO::Weather::Fair);
    EXPECT_EQ(def->musicTrack, ZelmLib::Music::MusicTrack::Track4);
    // Has to come before the comparison below, where two null pointers would also count as equal.
    ASSERT_NE(def->ambience.Get(), nullptr) << "the dusk ambience renders and loads";
    auto& assets = AssetDatabase::Get();
    EXPECT_EQ(def->ambience.Get(), assets.Load<AudioClip>("sound/ambience/amb_dusk"));
    ExpectWelcomeLines(*def, "02");

    // Two piles of five; the pit opens at eight.
    ExpectLeavesAndClosedPit(10, 8);
}

TEST_F(Level02SceneTest, ThreeLitCandlesStandBetweenThePilesAndThePitWithTheBellAndVineBeyond) {
    Frames(2);
    Player* kelo = world.FindObjectOfType<Player>();
    Pit* pit = world.FindObjectOfType<Pit>();
    ASSERT_NE(kelo, nullptr);
    ASSERT_NE(pit, nullptr);
    const float keloX = kelo->transform().Position().x;
    const float pitX = pit->transform().Position().x;

    // Starts far to the left so that the first leaf replaces it; after the loop it is the
    // rightmost spawn point.
    float lastLeafX = -1e9f;
    for (Leaf* leaf : world.FindObjectsOfType<Leaf>()) {
        // The spawn point is used because it stays put, while the leaf itself may already have
        // moved in the two frames.
        const float x = leaf->SpawnPosition().x;
        EXPECT_GT(x, keloX) << "Kelo starts behind the piles, so walking right blows them";
        lastLeafX = std::max(lastLeafX, x);
    }

    auto candles = world.FindObjectsOfType<Candle>();
    // Stops the test on a wrong count, which also guarantees that xs.back() further down has an
    // element to return.
    ASSERT_EQ(candles.size(), 3u);
    std::vector<float> xs;
    for (Candle* candle : candles) {
        EXPECT_TRUE(candle->Burning()) << candle->gameObject().Name();
        EXPECT_FLOAT_EQ(candle->reignitionDelay, 3.f);
        const float x = candle->transform().Position().x;
        EXPECT_GT(x, lastLeafX + 2.f) << "every candle stands past the piles";
        EXPECT_LT(x, pitX - 3.f) << "and before the pit";
        xs.push_back(x);
        // Sunk into the lane, the flame reaches down to the leaves rolling on the ground (top at y 0)
        // and stays low enough for Kelo's stream, so it is a hazard a walk must deal with.
        auto* flame = candle->gameObject().GetComponent<CircleCollider2D>();
        ASSERT_NE(flame, nullptr);
        Vec2 lo, hi;
        // Fills in the corners of the flame's box. Its bottom must be below 0.25 and its top
        // between 0.5 and 1.5, so moving or resizing a candle can break either end.
        flame->Bounds(lo, hi);
        EXPECT_LT(lo.y, 0.25f) << candle->gameObject().Name() << ": a leaf lying on the lane meets the flame";
        EXPECT_GT(hi.y, 0.5f) << candle->gameObject().Name();
        EXPECT_LT(hi.y, 1.5f) << candle->gameObject().Name();
    }
    // The search promises no order by position. Sorting makes neighbours adjacent for the gap
    // check and puts the last candle at the back for the checks on the bell and vine.
    std::sort(xs.begin(), xs.end());
    for (size_t i = 1; i < xs.size(); ++i)
        EXPECT_GT(xs[i] - xs[i - 1], 3.f) << "candles far enough apart for one to be blown out at a time";

    auto bells = world.FindObjectsOfType<HangingBell>();
    auto vines = world.FindObjectsOfType<Liana>();
    ASSERT_EQ(bells.size(), 1u);
    ASSERT_EQ(vines.size(), 1u);
    // Both lists were just checked to hold exactly one element, so taking the first is valid and
    // leaves none out.
    for (const Transform* t : {&bells[0]->transform(), &vines[0]->transform()}) {
        EXPECT_GT(t->Position().x, xs.back()) << "the swinging things hang past the last candle";
        EXPECT_LT(t->Position().x, pitX) << "on the way to the pit";
        EXPECT_LT(t->Position().y, 4.f) << "low enough for Kelo's stream to reach";
    }
}

TEST_F(Level02SceneTest, ALeafBurnedByALitCandleComesBackToItsPile) {
    Frames(2);
    auto candles = world.FindObjectsOfType<Candle>();
    ASSERT_FALSE(candles.empty());
    Candle* candle = candles.front();
    Leaf* leaf = world.FindObjectsOfType<Leaf>().front();
    // A copy made before the leaf is moved, to compare with where it ends up.
    const Vec3 spawn = leaf->SpawnPosition();
    auto* rb = leaf->gameObject().GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);

    // Drop the leaf straight into the flame: it burns, and the lane gives it back.
    auto* flame = candle->gameObject().GetComponent<CircleCollider2D>();
    ASSERT_NE(flame, nullptr);
    Vec2 lo, hi;
    flame->Bounds(lo, hi);
    // The middle of the flame's box, well inside the circle; with the speed set to zero, the leaf
    // does not fly out before the contact is noticed.
    rb->SetPosition({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2});
    rb->SetVelocity({0, 0});
    int frames = 0;
    // The burn starts only when physics reports the contact, so up to 30 frames are allowed; the
    // assertion below tells success from running out of time.
    while (leaf->CurrentState() != Leaf::State::Burned && frames < 30) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(leaf->CurrentState(), Leaf::State::Burned) << "a lit candle burns the leaf in its flame";
    EXPECT_TRUE(candle->Burning()) << "burning a leaf does not put the candle out";
    // The counter starts again from zero, and 300 frames bound the wait for the respawn.
    for (frames = 0; leaf->CurrentState() == Leaf::State::Burned && frames < 300; ++frames) Frames(1);
    ASSERT_NE(leaf->CurrentState(), Leaf::State::Burned) << "the leaf respawns";
    // Within 1 and not exact, since the respawned leaf is free to move again.
    EXPECT_NEAR(rb->Position().x, spawn.x, 1.f) << "back at its pile, left of the candles";
    EXPECT_LT(rb->Position().x, candle->transform().Position().x);
    // Still ten because the same leaf comes back; a replacement enrolled in the set would make it
    // eleven.
    EXPECT_EQ(Leaves()->Count(), 10) << "no leaf is lost for good";
}

} // namespace

// Stormy Hill loads cleanly in the rain with its ten leaves, a thundercloud over the hill between the
// piles and the pit, a burning bush in the valley past the pit, two pinwheels and a humming bottle;
// whatever the storm or the fire burns comes back to its pile.
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scenes/SceneManager.h"
#include "Flow/GameController.h"
#include "Flow/LevelSO.h"
#include "Game/BlowTrigger/Bottle.h"
#include "Game/Fire/Thunderstorm.h"
#include "Game/Fire/ThunderstormStrike.h"
#include "Game/Fire/Wildfire.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Level/Level.h"
#include "Game/Mechanics/PinwheelBlades.h"
#include "Game/Pit/Pit.h"
#include "Game/Player/Player.h"
#include "Game/Weather/Weather.h"
#include "level/ShippedLevel.h"
#include "level/ShippedScenes.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Runs the Level04 scene in three tests that go from data to behaviour. The first reads the
// level's definition, weather and log after five frames. The second compares positions along x,
// with the leaf spawn points, strike box, fire box and pit as the landmarks. The third moves two
// leaves by hand, one under the cloud and one into the bush, and steps frames until both have
// burned and returned. The helpers turn a collider or a strike into world coordinates, so the
// tests hold no fixed x positions and follow the scene if it is rearranged.
class Level04SceneTest : public ShippedLevelTest {
protected:
    Level04SceneTest() : ShippedLevelTest("Level04", 5) {}
    // The strike's box in the world, read from its authoring: the trigger is disabled between bolts.
    static void StrikeBox(const Thunderstorm& storm, Vec2& lo, Vec2& hi) {
        // Casts because offset and size exist on the box type, not on the base collider. A fatal
        // assertion leaves only this helper, so a caller that must stop as well has to wrap the
        // call in ASSERT_NO_FATAL_FAILURE.
        auto* box = dynamic_cast<BoxCollider2D*>(storm.strike->col.Get());
        ASSERT_NE(box, nullptr);
        const Vec3 at = storm.strike->transform().Position();
        // Adds the offset to the position and takes half the size to either side. Position 10,
        // offset 1 and width 4 give 9 to 13. Scale and rotation do not enter the sum.
        lo = {at.x + box->Offset().x - box->Size().x / 2, at.y + box->Offset().y - box->Size().y / 2};
        hi = {at.x + box->Offset().x + box->Size().x / 2, at.y + box->Offset().y + box->Size().y / 2};
    }
    // Middle of the strike box: edges 9 and 13 give 11. It differs from the strike's own x
    // whenever the box has an offset.
    static float StrikeX(const Thunderstorm& storm) {
        Vec2 lo, hi;
        StrikeBox(storm, lo, hi);
        return (lo.x + hi.x) / 2;
    }
    // Uses the collider's own bounds, which suits the bush; the strike goes through StrikeBox
    // instead because its trigger is off between bolts.
    static float MidX(const Collider2D& c) {
        Vec2 lo, hi;
        c.Bounds(lo, hi);
        return (lo.x + hi.x) / 2;
    }
};

TEST_F(Level04SceneTest, StormyHillStartsCleanWithTenLeavesInTheRain) {
    // Declared before the frames run, so whatever they log is counted.
    LogCapture logs;
    Frames(5);
    EXPECT_EQ(logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error), 0) << logs.Dump();

    Level* level = world.FindObjectOfType<Level>();
    ASSERT_NE(level, nullptr);
    const LevelSO* def = level->LevelDef();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->levelId, "Level04");
    EXPECT_EQ(def->story, "Stormy Hill");
    EXPECT_EQ(GameController::LastLoadedLevel, def);
    EXPECT_EQ(def->weather, LevelSO::Weather::Rainy);
    EXPECT_EQ(def->musicTrack, ZelmLib::Music::MusicTrack::Track10);
    auto& assets = AssetDatabase::Get();
    ASSERT_NE(def->ambience.Get(), nullptr) << "the rain ambience renders and loads";
    // Compares pointers, not contents: the definition's reference and the direct load must end at
    // the same clip object.
    EXPECT_EQ(def->ambience.Get(), assets.Load<AudioClip>("sound/ambience/amb_rain"));
    ExpectWelcomeLines(*def, "04");

    // The weather shows its rain and nothing else.
    Weather* weather = world.FindObjectOfType<Weather>();
    ASSERT_NE(weather, nullptr);
    int rainShown = 0;
    for (const WeatherCondition& c : weather->weatherConditions) {
        ASSERT_NE(c.system.Get(), nullptr);
        const bool shown = c.system->ActiveSelf();
        // Comparing two booleans checks both directions: rain must be shown, and any other
        // condition must be hidden.
        EXPECT_EQ(shown, c.weather == LevelSO::Weather::Rainy) << c.system->Name();
        rainShown += shown ? 1 : 0;
    }
    // The loop would also pass on an empty list or one without a rain entry, so the count proves
    // that rain was found.
    EXPECT_GT(rainShown, 0);

    ExpectLeavesAndClosedPit(10, 8);
}

TEST_F(Level04SceneTest, TheStormStandsBetweenThePilesAndThePitAndTheFireInTheValleyBeyond) {
    Frames(2);
    Player* kelo = world.FindObjectOfType<Player>();
    Pit* pit = world.FindObjectOfType<Pit>();
    ASSERT_NE(kelo, nullptr);
    ASSERT_NE(pit, nullptr);
    const float keloX = kelo->transform().Position().x;
    const float pitX = pit->transform().Position().x;
    // Starts far below any real position so that the first leaf replaces it; spawns at 3, 5 and 4
    // leave 5.
    float lastLeafX = -1e9f;
    for (Leaf* leaf : world.FindObjectsOfType<Leaf>()) {
        EXPECT_GT(leaf->SpawnPosition().x, keloX) << "Kelo starts behind the piles, so walking right blows them";
        lastLeafX = std::max(lastLeafX, leaf->SpawnPosition().x);
    }

    auto storms = world.FindObjectsOfType<Thunderstorm>();
    ASSERT_EQ(storms.size(), 1u);
    Thunderstorm* storm = storms[0];
    EXPECT_FLOAT_EQ(storm->initialDelay, 2.f);
    EXPECT_FLOAT_EQ(storm->lightningPeriod, 3.f);
    ASSERT_NE(storm->strike.Get(), nullptr);
    ASSERT_NE(storm->strike->col.Get(), nullptr);
    Vec2 lo, hi;
    // StrikeBox dereferences the strike and its collider, hence the null checks first. The wrapper
    // ends the test if the helper fails, since lo and hi would then mean nothing.
    ASSERT_NO_FATAL_FAILURE(StrikeBox(*storm, lo, hi));
    EXPECT_LT(lo.y, 0.2f) << "the bolt reaches the leaves on the ground";
    // With the last leaf at 6 and the pit at 20, the whole box has to lie between 8 and 17.
    EXPECT_GT(lo.x, lastLeafX + 2.f) << "the storm strikes past the piles";
    EXPECT_LT(hi.x, pitX - 3.f) << "and well before the pit";

    auto fires = world.FindObjectsOfType<Wildfire>();
    ASSERT_EQ(fires.size(), 1u);
    // Asks for the base collider type, so the bush may change its shape without breaking the test.
    auto* fireBox = fires[0]->gameObject().GetComponent<Collider2D>();
    ASSERT_NE(fireBox, nullptr);
    Vec2 flo, fhi;
    fireBox->Bounds(flo, fhi);
    EXPECT_GT(flo.x, pitX + 1.6f) << "the burning bush lies past the pit's mouth: only a leaf blown too far burns";
    EXPECT_LT(flo.y, 0.2f);

    auto pinwheels = world.FindObjectsOfType<PinwheelBlades>();
    ASSERT_EQ(pinwheels.size(), 2u);
    for (PinwheelBlades* p : pinwheels) {
        const float x = p->transform().Position().x;
        EXPECT_GT(x, lastLeafX) << "Kelo passes the pinwheels on his way";
        EXPECT_LT(x, pitX - 2.f);
    }
    auto bottles = world.FindObjectsOfType<Bottle>();
    ASSERT_EQ(bottles.size(), 1u);
    EXPECT_EQ(bottles[0]->playback, AudioTrigger::Playback::Looped) << "the bottle hums as long as it is blown";
    EXPECT_LT(bottles[0]->transform().Position().x, pitX - 2.f);
}

TEST_F(Level04SceneTest, LeavesStruckByLightningOrBurnedInTheBushComeBackToTheirPiles) {
    Frames(2);
    Thunderstorm* storm = world.FindObjectOfType<Thunderstorm>();
    Wildfire* fire = world.FindObjectOfType<Wildfire>();
    ASSERT_NE(storm, nullptr);
    ASSERT_NE(fire, nullptr);
    auto leaves = world.FindObjectsOfType<Leaf>();
    ASSERT_GE(leaves.size(), 2u);
    Leaf* struck = leaves[0];
    Leaf* scorched = leaves[1];
    auto* struckBody = struck->gameObject().GetComponent<Rigidbody2D>();
    auto* scorchedBody = scorched->gameObject().GetComponent<Rigidbody2D>();
    ASSERT_NE(struckBody, nullptr);
    ASSERT_NE(scorchedBody, nullptr);

    // One leaf lies under the cloud before the first bolt; the other is dropped into the bush.
    struckBody->SetPosition({StrikeX(*storm), 0.3f});
    // Clears any speed left from before the move, which would carry the leaf out from under the
    // cloud.
    struckBody->SetVelocity({0, 0});
    auto* fireBox = fire->gameObject().GetComponent<Collider2D>();
    scorchedBody->SetPosition({MidX(*fireBox), 0.5f});
    scorchedBody->SetVelocity({0, 0});

    EXPECT_FALSE(storm->strike->Dangerous()) << "no bolt before the first strike";
    bool sawStrike = false;
    bool scorchedBurned = false;
    // Ends once a bolt has been seen and the struck leaf is burned, or after 360 frames so that a
    // storm that never strikes fails instead of hanging.
    for (int f = 0; f < 6 * 60 && !(sawStrike && struck->CurrentState() == Leaf::State::Burned); ++f) {
        Frames(1);
        // Latched, because the strike is dangerous only for a while and may be over again when the
        // loop ends.
        sawStrike = sawStrike || storm->strike->Dangerous();
        // Latched for the same reason: the bush may burn this leaf, and the leaf may respawn,
        // before the first bolt falls.
        scorchedBurned = scorchedBurned || scorched->CurrentState() == Leaf::State::Burned;
        // Until the first bolt the leaf is put back in place after each frame, so drifting cannot
        // make the bolt miss. The frame that brings the bolt is left out, since the leaf may
        // rightly burn in it.
        if (!sawStrike) {
            struckBody->SetPosition({StrikeX(*storm), 0.3f});
            EXPECT_NE(struck->CurrentState(), Leaf::State::Burned) << "the cloud is harmless between bolts";
        }
    }
    EXPECT_TRUE(sawStrike) << "the first bolt falls within its delay and period";
    EXPECT_EQ(struck->CurrentState(), Leaf::State::Burned) << "the bolt burns the leaf lying under it";
    EXPECT_TRUE(scorchedBurned) << "the bush never goes out: a leaf in it burns";

    // Waits for both leaves; one that has already respawned no longer holds the loop up.
    for (int f = 0;
         f < 600 && (struck->CurrentState() == Leaf::State::Burned || scorched->CurrentState() == Leaf::State::Burned);
         ++f)
        Frames(1);
    for (Leaf* leaf : {struck, scorched}) {
        ASSERT_NE(leaf->CurrentState(), Leaf::State::Burned) << "the leaf respawns";
        auto* rb = leaf->gameObject().GetComponent<Rigidbody2D>();
        // Only x is compared, with one unit of slack, so the leaf may settle or roll a little
        // after it returns.
        EXPECT_NEAR(rb->Position().x, leaf->SpawnPosition().x, 1.f) << "back at its pile";
    }
    EXPECT_EQ(Leaves()->Count(), 10) << "no leaf is lost for good";
}

} // namespace

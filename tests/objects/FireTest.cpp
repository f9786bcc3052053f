/*
 * Checks how candles, thunderstorms and wildfires burn leaves, and how the blower's stream puts a
 * candle out. The tests spawn templates, set leaves or streams moving, and advance the world frame
 * by frame while sampling state, since much of what is checked is when something happens. Loops
 * over cases clear the world before each one. The blowing flag and the clock are static, so cases
 * that depend on them set them again. Frame counts assume 0.02 s per frame.
 */
#include "Engine/Audio/AudioSource.h"
#include "Engine/Render/Animator.h"
#include "Game/Fire/Candle.h"
#include "Game/Fire/CandleAudio.h"
#include "Game/Fire/CandleFlameVisual.h"
#include "Game/Fire/Thunderstorm.h"
#include "Game/Fire/ThunderstormStrike.h"
#include "Game/Fire/Wildfire.h"
#include "Game/Player/PlayerBlowerAirstream.h"
#include "level/LevelFixture.h"
#include <vector>

using namespace level_test;

namespace {

/// The candle's flame trigger sits this high above the candle's foot (template).
constexpr float kFlameY = 1.78f;

class FireTest : public LevelTest {
protected:
    // Returns null when the template cannot be spawned, so callers assert on the result before
    // using it.
    Candle* SpawnCandle(Vec2 pos) {
        GameObject* go = Spawn("templates/Fire/Candle", {pos.x, pos.y, 0});
        return go ? go->GetComponent<Candle>() : nullptr;
    }
    /// A leaf that drifts in a straight line: no gravity, no drag.
    Leaf* DriftingLeaf(Vec2 pos) {
        Leaf* leaf = SpawnLeaf(pos);
        Still(leaf);
        return leaf;
    }
    // Applied again before a respawned leaf is sent off, so that its path is straight whatever the
    // respawn did to its body.
    static void Still(Leaf* leaf) {
        BodyOf(leaf)->SetGravityScale(0);
        BodyOf(leaf)->SetDrag(0);
        BodyOf(leaf)->SetAngularDrag(0);
    }
    /// A stand-in for the blower's airstream: a trigger on the Airstream layer carried by a body.
    GameObject* Stream(Vec2 pos) {
        GameObject* go = Make("Airstream", pos, "Airstream");
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize({0.6f, 0.6f});
        box->SetIsTrigger(true);
        return go;
    }
    /// Frames until the leaf is burned, at most `seconds`; true when it burned.
    bool BurnsWithin(Leaf* leaf, float seconds) {
        // Returns on the very frame the leaf burns, so the caller can still read where that
        // happened. A limit of 1.2 s gives about 60 frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            Frames(1);
            if (leaf->CurrentState() == Leaf::State::Burned) return true;
        }
        return false;
    }
    // Turns angles above 180 into negative ones, so a lean to the right reads as -20 instead of
    // 340 and the extremes can be compared around zero.
    static float SignedZ(Transform& t) {
        float z = t.LocalEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
};

TEST_F(FireTest, LitCandleBurnsALeafAndTheSameLeafPassesUnharmedWhileItIsDark) {
    Candle* candle = SpawnCandle({0, 0});
    ASSERT_NE(candle, nullptr);
    Leaf* leaf = DriftingLeaf({-2, kFlameY});
    // At 4 units per second the leaf would reach the candle's centre after 0.5 s, well inside the
    // one-second limit.
    BodyOf(leaf)->SetVelocity({4, 0});
    ASSERT_TRUE(BurnsWithin(leaf, 1.0f)) << "a lit candle burns the leaf drifting into it";
    EXPECT_LT(leaf->transform().Position().x, 0.f) << "burned at the flame's edge, not after passing it";

    // Back at its spawn point, the leaf tries again while the candle is dark.
    Seconds(1.5f);
    ASSERT_EQ(leaf->CurrentState(), Leaf::State::Default);
    EXPECT_NEAR(leaf->transform().Position().x, -2.f, 0.05f);
    candle->BlowOut(1);
    Still(leaf);
    BodyOf(leaf)->SetVelocity({4, 0});
    // In 1.2 s the leaf drifts 4.8 units, from -2 to about 2.8. That ends well before the candle
    // relights, about 3 s after being blown out.
    EXPECT_FALSE(BurnsWithin(leaf, 1.2f)) << "a dark candle lets the leaf through";
    EXPECT_GT(leaf->transform().Position().x, 1.f) << "it passed the flame";
    EXPECT_FALSE(candle->Burning());
}

TEST_F(FireTest, OnlyTheBlowingStreamBlowsTheCandleOutAndThePunchLeansAwayFromIt) {
    struct Case {
        float streamX;
        bool blowing;
        bool blownOut;
        float punchSign;
    } cases[] = {
        {-0.3f, false, false, 0}, // the stream touches the flame but Kelo is not blowing
        {-0.3f, true, true, -1},  // from the left: leans right, −20° about z
        {0.0f, true, true, -1},   // exactly above the candle counts as from the left
        {0.3f, true, true, +1},   // from the right: +20°
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stream x " << c.streamX << (c.blowing ? " blowing" : " idle"));
        LogCapture log;
        world.Clear();
        Candle* candle = SpawnCandle({0, 0});
        ASSERT_NE(candle, nullptr);
        // The flag is static and outlives world.Clear, so each case sets it, and does so before
        // the stream exists to make a contact.
        PlayerBlower::SetBlowing(c.blowing);
        // The box is 0.6 wide, so at x -0.3 it spans -0.6 to 0 and touches the flame while its
        // centre stays clearly on the left.
        Stream({c.streamX, kFlameY});
        Transform& flame = candle->flameVisual->transform();
        float lowest = 0, highest = 0;
        // Thirty frames are 0.6 s, enough for the whole half-second swing. Both extremes are kept
        // so that an overshoot to the wrong side shows up too.
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            lowest = std::min(lowest, SignedZ(flame));
            highest = std::max(highest, SignedZ(flame));
        }
        EXPECT_EQ(candle->Burning(), !c.blownOut);
        // The stream stays over the flame for all thirty frames, yet the candle may report being
        // blown out just once.
        EXPECT_EQ(log.Count("Candle 'Candle': blown out"), c.blownOut ? 1 : 0);
        if (c.blownOut) {
            EXPECT_TRUE(log.Contains(LogLevel::Info, "Candle 'Candle': blown out"));
        }
        float peak = c.punchSign < 0 ? lowest : highest;
        float other = c.punchSign < 0 ? highest : lowest;
        if (c.blownOut) {
            EXPECT_NEAR(peak, 20 * c.punchSign, 0.5f) << "one swing of 20 degrees";
            EXPECT_NEAR(other, 0.f, 0.01f) << "no swing back past the rest angle";
        } else {
            EXPECT_NEAR(lowest, 0.f, 0.01f);
            EXPECT_NEAR(highest, 0.f, 0.01f);
        }
        EXPECT_NEAR(SignedZ(flame), 0.f, 0.01f) << "back upright after half a second";
    }
}

TEST_F(FireTest, KelosOwnAirstreamBlowsTheCandleOutOnlyWhileHeBlows) {
    struct Case {
        float fromX;
        bool blowing;
        float punchSign;
    } cases[] = {
        {-5, false, 0}, // his stream sweeps over the flame, the blower is off
        {-5, true, -1}, // blowing to the right from the left: the flame leans right
        {5, true, +1},  // blowing to the left from the right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Kelo from x " << c.fromX << (c.blowing ? " blowing" : " idle"));
        world.Clear();
        // Clears the static flag, which could otherwise stay set from the previous case.
        PlayerBlower::SetBlowing(false);
        Candle* candle = SpawnCandle({0, 0});
        GameObject* kelo = Spawn("templates/Game/Kelo", {c.fromX, 1.5f, 0});
        ASSERT_NE(kelo, nullptr);
        auto* blower = kelo->GetComponentInChildren<PlayerBlower>();
        auto* stream = kelo->GetComponentInChildren<PlayerBlowerAirstream>();
        auto* body = kelo->GetComponent<Rigidbody2D>();
        ASSERT_TRUE(blower && stream && body);
        float toward = c.fromX < 0 ? 1.f : -1.f;
        blower->RotateAccordingToDirection({toward, 0});
        if (c.blowing) blower->Enable();
        body->SetGravityScale(0);
        body->SetDrag(0);
        Step(1);
        // Carry the stream along the flame's height.
        body->SetPosition(body->Position() + Vec2{0, kFlameY - stream->transform().Position().y});
        body->SetVelocity({2 * toward, 0});
        Transform& flame = candle->flameVisual->transform();
        float extreme = 0;
        bool swept = false;
        // Kelo covers 2 × 0.02 = 0.04 units per frame, so 200 frames take him 8 units, from 5
        // before the candle to 3 past it. The loop ends early once the flame is out.
        for (int i = 0; i < 200 && candle->Burning(); ++i) {
            Frames(1);
            // The window around the candle is 0.4 wide and a frame moves him 0.04, so a full pass
            // cannot skip over it.
            swept = swept || std::abs(body->Position().x) < 0.2f;
        }
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            float z = SignedZ(flame);
            // Keeps the largest lean together with its sign, so that one value shows both the size
            // and the side.
            if (std::abs(z) > std::abs(extreme)) extreme = z;
        }
        if (c.blowing) {
            EXPECT_FALSE(candle->Burning());
            EXPECT_FALSE(swept) << "blown out as soon as the stream reached the flame";
            EXPECT_NEAR(extreme, 20 * c.punchSign, 0.5f);
        } else {
            EXPECT_TRUE(swept) << "the stream went over the flame";
            EXPECT_TRUE(candle->Burning());
            EXPECT_EQ(extreme, 0.f);
        }
    }
}

TEST_F(FireTest, CandleRelightsAfterTheDelayAndItsLoopFadesInToTheRecordedVolume) {
    Candle* candle = SpawnCandle({0, 0});
    ASSERT_NE(candle, nullptr);
    CandleAudio* audio = candle->candleAudio.Get();
    ASSERT_NE(audio, nullptr);
    AudioSource* src = audio->audioSource.Get();
    Animator* anim = candle->flameVisual->anim.Get();
    // The template's source is at 0.6: the audio records it before the candle's first light-up
    // sets the source to 0 for its fade.
    EXPECT_FLOAT_EQ(audio->InitialVolume(), 0.6f);
    EXPECT_LT(CandleAudio::executionOrder, Candle::executionOrder);

    // Shared by the first lighting and the relighting. It advances the world by 1.1 s itself:
    // halfway through the fade the volume must lie between silence and 0.6, and at the end it must
    // be exactly 0.6.
    auto expectLitFadeIn = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(candle->Burning());
        EXPECT_EQ(src->Clip(), audio->burningLoop.Get());
        EXPECT_TRUE(src->Loop());
        EXPECT_TRUE(src->IsClipPlaying());
        EXPECT_LT(src->Volume(), 0.1f) << "the loop starts silent";
        Seconds(0.5f);
        EXPECT_GT(src->Volume(), 0.15f) << "rising through the one-second fade";
        EXPECT_LT(src->Volume(), 0.55f);
        Seconds(0.6f);
        EXPECT_FLOAT_EQ(src->Volume(), 0.6f);
        EXPECT_TRUE(anim->GetBool("Burning"));
        EXPECT_TRUE(anim->IsInState("Burning"));
    };
    Frames(1);
    expectLitFadeIn("created");

    candle->BlowOut(-1);
    Frames(1);
    EXPECT_FALSE(candle->Burning());
    EXPECT_EQ(src->Clip(), audio->blowOutClip.Get());
    EXPECT_FALSE(src->Loop());
    EXPECT_TRUE(src->IsClipPlaying());
    EXPECT_TRUE(anim->IsInState("Out"));
    Seconds(2.9f);
    EXPECT_FALSE(candle->Burning()) << "still dark just before the delay ends";
    // This brings the dark time to about 3.04 s. The candle has then just relit, early enough in
    // the fade for the volume to be below 0.1 still.
    Seconds(0.12f);
    expectLitFadeIn("relit");
}

/// Times (seconds since creation) of the frames on which the storm struck.
class StrikeLog {
public:
    void Watch(Animator* a) { anim_ = a; }
    // Must be called after every tick, as it logs a strike only on the change from not striking to
    // striking.
    void After(float t) {
        // The 0.3 s limit lets the flag drop even if the animator stays in the state longer, so a
        // later re-entry counts as a new strike.
        bool striking = anim_->IsInState("Strike") && anim_->StateTime() < 0.3f;
        if (striking && !wasStriking_) times.push_back(t);
        wasStriking_ = striking;
    }
    std::vector<float> times;

private:
    Animator* anim_ = nullptr;
    bool wasStriking_ = false;
};

TEST_F(FireTest, StormStrikesOnAnExactPeriodThatALongFrameDoesNotShift) {
    struct Case {
        const char* what;
        float longFrameEndsAt; // one 0.25 s frame ending here, 0.02 s frames otherwise
        std::vector<float> strikes;
    } cases[] = {
        {"no long frame", 0, {5, 8, 11}},
        {"a long frame between strikes", 6.5f, {5, 8, 11}},
        {"a long frame across a strike", 8.15f, {5, 8.15f, 11}}, // that strike late, the next on time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.Clear();
        // Restarts the clock, so that every case measures its strikes from zero like the local t.
        Time::Reset();
        GameObject* go = Spawn("templates/Fire/Thunderstorm", {0, 5.6f, 0});
        ASSERT_NE(go, nullptr);
        auto* storm = go->GetComponent<Thunderstorm>();
        // The delay and the period add up to the first strike: 2 + 3 = 5 s, then one every 3 s at
        // 8 and 11.
        EXPECT_FLOAT_EQ(storm->initialDelay, 2.f);
        EXPECT_FLOAT_EQ(storm->lightningPeriod, 3.f);
        StrikeLog strikes;
        strikes.Watch(storm->animator.Get());
        float t = 0;
        auto run = [&](float until, float dt) {
            // Ticks only while a whole frame still fits before until. The small margin keeps
            // accumulated rounding from dropping the last frame.
            while (t + dt < until + 1e-4f) {
                world.Tick(dt);
                t += dt;
                strikes.After(t);
            }
        };
        if (c.longFrameEndsAt > 0) {
            // For 8.15 the short frames run to 7.9 and one long frame jumps over the strike due at
            // 8. For 6.5 they stop at 6.24, as 6.25 is no multiple of 0.02, and the long frame
            // ends at 6.49.
            run(c.longFrameEndsAt - 0.25f, 0.02f);
            run(c.longFrameEndsAt, 0.25f);
        }
        run(11.5f, 0.02f);
        ASSERT_EQ(strikes.times.size(), c.strikes.size());
        // The tolerance is just over one short frame. A period restarted from the late strike
        // would give 11.15 instead of 11 and fail.
        for (size_t i = 0; i < c.strikes.size(); ++i) EXPECT_NEAR(strikes.times[i], c.strikes[i], 0.021f) << i;
    }
}

TEST_F(FireTest, LeafLyingInTheStrikeZoneBurnsWhenTheBoltIsDrawnAndOnlyThen) {
    GameObject* go = Spawn("templates/Fire/Thunderstorm", {0, 5.6f, 0});
    ASSERT_NE(go, nullptr);
    auto* storm = go->GetComponent<Thunderstorm>();
    ThunderstormStrike* strike = storm->strike.Get();
    ASSERT_NE(strike, nullptr);
    Ground({0, -0.5f}, {12, 1});
    Leaf* leaf = SpawnLeaf({0, 0.4f}); // falls and lies on the ground, inside the zone
    // Samples must be in ascending order, because the loop below only moves time forward from one
    // to the next.
    struct Sample {
        float at;
        bool dangerous;
        Leaf::State state;
    } samples[] = {
        {4.9f, false, Leaf::State::Default},  // before the first strike
        {5.06f, false, Leaf::State::Default}, // striking, the bolt not drawn yet
        {5.2f, true, Leaf::State::Burned},    // the bolt is drawn: the leaf already inside burns
        {5.5f, false, Leaf::State::Burned},   // the bolt has faded
        {7.9f, false, Leaf::State::Default},  // respawned into the zone between strikes: unharmed
        {8.2f, true, Leaf::State::Burned},    // the next bolt
    };
    float t = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(testing::Message() << "at " << s.at << " s");
        while (t < s.at - 1e-4f) {
            Frames(1);
            t += 0.02f;
        }
        EXPECT_EQ(strike->Dangerous(), s.dangerous);
        EXPECT_EQ(leaf->CurrentState(), s.state);
        // The exact comparison holds because the table contains the same literal. Without this
        // check, the leaf could be unharmed merely because it had respawned outside the zone.
        if (s.at == 7.9f) {
            EXPECT_LT(leaf->transform().Position().y, 0.5f) << "the leaf lies in the zone again";
        }
    }
}

TEST_F(FireTest, WildfireBurnsEveryLeafThatEntersEveryTime) {
    GameObject* go = Spawn("templates/Fire/Wildfire", {0, 0, 0});
    ASSERT_NE(go, nullptr);
    std::vector<Leaf*> leaves;
    for (float y : {0.2f, 0.75f, 1.3f}) leaves.push_back(DriftingLeaf({-3, y}));
    // The second round sends the same leaves in again after their respawn, to show that burning
    // once does not exempt them.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        for (Leaf* l : leaves) {
            Still(l);
            BodyOf(l)->SetVelocity({5, 0});
        }
        int burned = 0;
        for (int i = 0; i < 40; ++i) {
            Frames(1);
            // Recounted every frame, so the final value is the number burned at the end of the 0.8
            // s. All three must be in that state together; a leaf that had already respawned would
            // not count.
            burned = 0;
            for (Leaf* l : leaves) burned += l->CurrentState() == Leaf::State::Burned;
        }
        EXPECT_EQ(burned, 3);
        Seconds(1.6f); // the leaves respawn
        for (Leaf* l : leaves) EXPECT_EQ(l->CurrentState(), Leaf::State::Default);
    }
}

} // namespace

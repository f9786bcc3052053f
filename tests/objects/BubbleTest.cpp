// The bubble blower and its bubbles: real templates, Kelo's real airstream, physics stepped by hand.
#include "Game/Bubble/Bubble.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Game/Bubble/BubbleBlower.h"
#include "Game/Bubble/BubbleBlowerAudio.h"
#include "Game/Bubble/BubbleVisual.h"
#include "Game/Player/PlayerBlower.h"
#include "level/LevelFixture.h"
#include <set>

using namespace level_test;

namespace {

class BubbleTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        blowerObject = Spawn("templates/Toys/BubbleBlower", {0, 0, 0});
        blower = blowerObject->GetComponent<BubbleBlower>();
        holder = &blowerObject->transform().Find("Bubbles")->gameObject();
        ring = blowerObject->transform().Find("Ring")->Position();
    }
    /// Kelo standing still in the air (no gravity), blowing along dir.
    GameObject* Kelo(Vec2 pos, Vec2 dir) {
        GameObject* kelo = Spawn("templates/Game/Kelo", {pos.x, pos.y, 0});
        kelo->GetComponent<Rigidbody2D>()->SetGravityScale(0);
        kelo->GetComponentInChildren<PlayerBlower>()->RotateAccordingToDirection(dir);
        return kelo;
    }
    std::vector<Bubble*> Bubbles() const { return holder->GetComponentsInChildren<Bubble>(); }
    /// A bubble from the template, floating where it is put, initialised to fly along direction.
    Bubble* LooseBubble(Vec2 pos, Vec2 direction) {
        Bubble* b = Spawn("templates/Toys/Bubble", {pos.x, pos.y, 0})->GetComponent<Bubble>();
        b->Initialize(direction);
        return b;
    }
    static float Speed(Bubble* b) { return b->rb->Velocity().Length(); }

    GameObject* blowerObject = nullptr;
    BubbleBlower* blower = nullptr;
    GameObject* holder = nullptr;
    Vec3 ring;
};

} // namespace

// Blown from the side, the ring releases a bubble at once and then one every spawn period, each born
// in the ring under the blower's holder, launched away from Kelo at 5 to 7 units of impulse.
TEST_F(BubbleTest, BlownFromTheSideReleasesABubbleAtOnceThenOneEveryPeriod) {
    Kelo({-2.5f, 0.5f}, {1, 0});
    Frames(3);
    EXPECT_TRUE(Bubbles().empty()) << "not blowing yet";
    LogCapture logs;
    PlayerBlower::SetBlowing(true);
    std::vector<float> released;
    std::set<Bubble*> seen;
    for (int f = 1; f <= 100; ++f) {
        Frames(1);
        for (Bubble* b : Bubbles()) {
            if (!seen.insert(b).second) continue;
            released.push_back(0.02f * static_cast<float>(f));
            // Just made: still in the ring, moving at impulse / mass.
            Vec3 p = b->transform().Position();
            EXPECT_NEAR(p.x, ring.x, 1e-4f);
            EXPECT_NEAR(p.y, ring.y, 1e-4f);
            Vec2 v = b->rb->Velocity();
            float impulse = v.Length() * b->rb->Mass();
            EXPECT_GE(impulse, 5.f - 1e-3f);
            EXPECT_LE(impulse, 7.f + 1e-3f);
            // Along (d.x, d.y / 2), d from Kelo's nozzle (0.7 ahead of him, 0.45 up) to the ring.
            Vec2 d = Vec2{ring.x, ring.y} - Vec2{-2.5f + 0.7f, 0.5f + 0.45f};
            Vec2 dir = Vec2{d.x, d.y * 0.5f}.Normalized();
            EXPECT_NEAR(v.Normalized().x, dir.x, 1e-3f);
            EXPECT_NEAR(v.Normalized().y, dir.y, 1e-3f);
        }
    }
    ASSERT_FALSE(released.empty());
    EXPECT_LE(released.front(), 0.02f + 1e-4f) << "the first bubble comes at once";
    for (size_t i = 1; i < released.size(); ++i) {
        float gap = released[i] - released[i - 1];
        EXPECT_GE(gap, blower->spawnPeriod - 1e-4f) << i;
        EXPECT_LE(gap, blower->spawnPeriod + 0.02f + 1e-4f) << i << ": at most a frame late";
    }
    EXPECT_EQ(released.size(), 8u) << "two seconds of blowing";
    EXPECT_EQ(logs.Count("BubbleBlower 'BubbleBlower': bubble released"), static_cast<int>(released.size()));

    // Off, the ring rests; its countdown runs on, so blowing again brings a bubble at once.
    PlayerBlower::SetBlowing(false);
    Seconds(1);
    size_t before = Bubbles().size();
    PlayerBlower::SetBlowing(true);
    Frames(1);
    EXPECT_EQ(Bubbles().size(), before + 1);
}

// Only Kelo blowing from the side, at about the ring's height, from at least a unit away makes
// bubbles; from right under, over or beside the ring the blower is blown but stays still.
TEST_F(BubbleTest, BubblesComeOnlyFromTheSideAtTheRingsHeight) {
    struct Case {
        const char* what;
        Vec2 kelo, dir;
        bool blowing;
        bool active, bubbles;
        float sense; // sign of the bubbles' x velocity
    };
    // Kelo's nozzle is 0.7 ahead of him and 0.45 up; the ring is 1.18 above the blower's foot.
    const Case cases[] = {
        {"from the left, 1.8 away", {-2.5f, 0.5f}, {1, 0}, true, true, true, 1},
        {"from the right, 1.8 away", {2.5f, 0.5f}, {-1, 0}, true, true, true, -1},
        {"from the left, 1.1 away", {-1.8f, 0.5f}, {1, 0}, true, true, true, 1},
        {"from the left, 0.9 away", {-1.6f, 0.5f}, {1, 0}, true, true, false, 0},
        {"from the left, 0.9 below the ring", {-2.5f, -0.17f}, {1, 0}, true, true, true, 1},
        {"from the left, 1.1 below the ring", {-2.5f, -0.37f}, {1, 0}, true, true, false, 0},
        {"from the left, 1.3 above the ring", {-2.5f, 2.03f}, {1, 0}, true, true, false, 0},
        {"from over the ring, blowing down", {0, 2.9f}, {0, -1}, true, true, false, 0},
        {"from the left, not blowing", {-2.5f, 0.5f}, {1, 0}, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* kelo = Kelo(c.kelo, c.dir);
        PlayerBlower::SetBlowing(c.blowing);
        Seconds(1);
        EXPECT_EQ(blower->IsActive(), c.active);
        if (c.blowing) {
            EXPECT_EQ(blower->CheckAirstreamSourcePosition(), c.bubbles)
                << blower->SourceOffset().x << ", " << blower->SourceOffset().y;
        }
        auto bubbles = Bubbles();
        EXPECT_EQ(!bubbles.empty(), c.bubbles);
        for (Bubble* b : bubbles) {
            EXPECT_GT(b->rb->Velocity().x * c.sense, 0.f) << "away from Kelo";
            b->gameObject().world().Destroy(&b->gameObject());
        }
        PlayerBlower::SetBlowing(false);
        world.Destroy(kelo);
        Frames(2);
    }
}

// A bubble grows from its authored scale towards full size by a random factor that also adds to its
// drag, drifts at its own random gravity (some sink, some rise), fades in turned and spun its own way,
// and pops by itself after its lifetime of 4 to 6 s: sprite hidden, pop burst as wide as the bubble,
// its own pop sound, gone 0.5 s later.
TEST_F(BubbleTest, ABubbleGrowsDriftsAndPopsAtTheEndOfItsLife) {
    std::vector<Bubble*> bubbles;
    for (int i = 0; i < 12; ++i) bubbles.push_back(LooseBubble({2.f * static_cast<float>(i), 20}, {1, 0.2f}));
    int sinking = 0, rising = 0;
    std::set<float> lifetimes;
    for (Bubble* b : bubbles) {
        EXPECT_EQ(b->initialLocalScale, (Vec3{0.3f, 0.3f, 1}));
        float r = (b->targetLocalScale.x - 0.3f) / 0.7f;
        EXPECT_GE(r, 0.f);
        EXPECT_LE(r, 1.f);
        EXPECT_NEAR(b->targetLocalScale.y, b->targetLocalScale.x, 1e-6f);
        EXPECT_NEAR(b->targetLocalScale.z, 1.f, 1e-6f) << "z lerps from 1 to 1";
        EXPECT_NEAR(b->rb->Drag(), 1.5f + r * 0.1f, 1e-5f) << "the same draw sizes and slows it";
        float g = b->rb->GravityScale();
        EXPECT_LE(std::fabs(g), 0.05f);
        (g < 0 ? rising : sinking)++;
        EXPECT_GE(b->Lifetime(), 4.f);
        EXPECT_LE(b->Lifetime(), 6.f);
        lifetimes.insert(b->Lifetime());
        float impulse = Speed(b) * b->rb->Mass();
        EXPECT_GE(impulse, 5.f - 1e-3f);
        EXPECT_LE(impulse, 7.f + 1e-3f);
        BubbleVisual* v = b->visual.Get();
        EXPECT_EQ(v->visual->Color().a, 0.f) << "fades in from clear";
        float turn = v->visual->transform().LocalEulerAngles().z;
        if (turn < -1e-3f) turn += 360;
        EXPECT_TRUE(turn >= -1e-3f && turn <= 180.f + 1e-3f) << turn;
        EXPECT_LE(std::fabs(v->visualRotate->rotationVector.z), 90.f);
        EXPECT_LE(std::fabs(v->transform().LocalPosition().z), 0.5f);
    }
    EXPECT_GT(sinking, 0);
    EXPECT_GT(rising, 0);
    EXPECT_GT(lifetimes.size(), 6u) << "each bubble draws its own lifetime";

    Bubble* b = bubbles[3];
    Vec2 start = b->rb->Position();
    float v0 = Speed(b);
    Seconds(0.16f);
    EXPECT_NEAR(b->visual->visual->Color().a, 1.f, 1e-5f);
    Seconds(0.9f);
    EXPECT_NEAR(b->transform().LocalScale().x, b->targetLocalScale.x, 1e-4f) << "grown within a second";
    EXPECT_GT(b->rb->Position().x - start.x, 1.f) << "drifting";
    EXPECT_LT(Speed(b), 0.3f * v0) << "and slowing";

    float lived = 1.06f;
    Seconds(b->Lifetime() - lived - 0.06f);
    EXPECT_FALSE(b->Popped());
    for (int i = 0; i < 5 && !b->Popped(); ++i) Frames(1);
    ASSERT_TRUE(b->Popped()) << "by the end of its lifetime";
    EXPECT_FALSE(b->visual->visual->Enabled()) << "the sprite is hidden";
    EXPECT_FALSE(b->col->Enabled());
    ParticleSystem& burst = *b->popParticles;
    EXPECT_TRUE(burst.IsPlaying());
    float scale = b->transform().LocalScale().x;
    EXPECT_NEAR(burst.ShapeRadius(), scale, 1e-6f);
    ASSERT_GT(burst.ParticleCount(), 0);
    // Born on the rim: as far from the bubble's middle as it is wide, not its scale squared.
    Vec3 centre = b->transform().Position();
    for (const auto& p : burst.Particles()) EXPECT_NEAR((p.position - Vec2{centre.x, centre.y}).Length(), scale, 0.1f);
    EXPECT_TRUE(b->popAudioSource->IsPlaying());
    EXPECT_EQ(b->popAudioSource->Clip(), AssetDatabase::Get().Load<AudioClip>("sound/toys/bubble_pop"));

    Handle<GameObject> gone(&b->gameObject());
    Seconds(0.4f);
    EXPECT_TRUE(gone) << "lingers while the pop plays";
    Seconds(0.14f);
    EXPECT_FALSE(gone) << "destroyed 0.5 s after popping";
}

// A bubble pops at once on what its layer meets (ground, a leaf, Kelo) and is gone 0.5 s later, its
// lifetime timer then doing nothing; other bubbles, the airstream and the toys' triggers pass through.
TEST_F(BubbleTest, TouchingWhatItsLayerMeetsPopsItAtOnce) {
    struct Case {
        const char* what;
        std::function<void(Vec2)> place; // puts the thing at the spot
        bool pops;
    };
    const Case cases[] = {
        {"the ground",
         [&](Vec2 at) {
             Ground(at, {1, 1});
         },
         true},
        {"a leaf",
         [&](Vec2 at) {
             Leaf* leaf = SpawnLeaf(at);
             BodyOf(leaf)->SetGravityScale(0);
         },
         true},
        {"Kelo",
         [&](Vec2 at) {
             Kelo(at, {1, 0});
         },
         true},
        {"another bubble",
         [&](Vec2 at) {
             LooseBubble(at, {0, 1})->rb->SetVelocity({0, 0});
         },
         false},
        {"Kelo's airstream",
         [&](Vec2 at) {
             Kelo(at + Vec2{-2.2f, -0.45f}, {1, 0});
         },
         false},
        {"a toy's trigger",
         [&](Vec2 at) {
             Spawn("templates/Toys/Bottle", {at.x, at.y - 0.5f, 0});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 at{0, 10};
        c.place(at);
        Bubble* b = LooseBubble(at + Vec2{-0.3f, 0}, {1, 0});
        b->rb->SetGravityScale(0);
        Handle<GameObject> bubble(&b->gameObject());
        Frames(2);
        EXPECT_EQ(b->Popped(), c.pops);
        if (c.pops) {
            EXPECT_TRUE(b->popAudioSource->IsPlaying());
            Seconds(0.54f);
            EXPECT_FALSE(bubble) << "gone 0.5 s after the pop";
            LogCapture logs;
            Seconds(6.5f); // past any lifetime: the timer died with the bubble
            EXPECT_EQ(logs.CountLevel(LogLevel::Error), 0) << logs.Dump();
        }
        world.Clear();
    }
}

// Each bubble has its own pop source, so two popping together sound together; the ring's release
// sound starts at most once per 0.2 s and never repeats the clip it picked last.
TEST_F(BubbleTest, PopsSoundIndependentlyAndReleasesAreRateLimited) {
    Bubble* a = LooseBubble({0, 10}, {1, 0});
    Bubble* b = LooseBubble({3, 10}, {-1, 0});
    Frames(1);
    a->Pop();
    b->Pop();
    Frames(1);
    EXPECT_NE(a->popAudioSource.Get(), b->popAudioSource.Get());
    EXPECT_TRUE(a->popAudioSource->IsPlaying());
    EXPECT_TRUE(b->popAudioSource->IsPlaying());
    a->Pop(); // a second pop changes nothing
    EXPECT_TRUE(a->popAudioSource->IsPlaying());
    EXPECT_GT(a->popAudioSource->PlaybackTime(), 0.f) << "not restarted";

    BubbleBlowerAudio& audio = *blower->bubbleBlowerAudio;
    AudioSource& source = *audio.audioSource;
    ASSERT_EQ(audio.releaseBubbleSet.Count(), 3);
    audio.PlayAttempt();
    Frames(1);
    ASSERT_TRUE(source.IsPlaying());
    AudioClip* first = source.Clip();
    ASSERT_GT(first->Length(), audio.minPeriod) << "a release sound outlasts the rate limit";
    Seconds(0.1f);
    float t = source.PlaybackTime();
    audio.PlayAttempt();
    EXPECT_EQ(source.Clip(), first);
    EXPECT_NEAR(source.PlaybackTime(), t, 1e-6f) << "within 0.2 s nothing starts";
    Seconds(0.09f);
    ASSERT_TRUE(source.IsPlaying());
    audio.PlayAttempt();
    EXPECT_NE(source.Clip(), first) << "after 0.2 s another clip starts";
    EXPECT_LT(source.PlaybackTime(), 0.02f);
    AudioClip* last = source.Clip();
    for (int i = 0; i < 20; ++i) {
        Seconds(0.22f);
        audio.PlayAttempt();
        EXPECT_NE(source.Clip(), last) << i;
        last = source.Clip();
    }
}

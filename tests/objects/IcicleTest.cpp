// Icicles and icicle bombs over real physics: freezing leaves with a rate-limited tinkle, Kelo's
// real stomp dropping the bomb only from inside its zone, the shatter on the ground and the regrowth.
#include "Game/Icicle/Icicle.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Game/Icicle/IcicleAudio.h"
#include "Game/Icicle/IcicleBomb.h"
#include "Game/Icicle/IcicleBombAudio.h"
#include "Game/Icicle/IcicleBombBody.h"
#include "Game/Icicle/IcicleBombExplosion.h"
#include "Game/Icicle/IcicleBombVisual.h"
#include "Game/Player/PlayerMovement.h"
#include "ZelmLib/Core/EventSO.h"
#include "level/LevelFixture.h"

using namespace level_test;

namespace {

class IcicleTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        Stomped()->RegisterAction(this, "count", [this] { ++stomps; });
    }
    void TearDown() override {
        Stomped()->UnregisterAction(this, "count");
        LevelTest::TearDown();
    }
    static ZelmLib::Core::EventSO* Stomped() {
        return AssetDatabase::Get().Load<ZelmLib::Core::EventSO>("data/channels/playerStomped");
    }
    /// An icicle bomb hanging with its root 3.8 above the ground's top (y 0), as the yards place it.
    IcicleBomb* Bomb(float x) {
        GameObject* go = Spawn("templates/Bombs/IcicleBomb", {x, 3.8f, 0});
        go->SetName("Bomb");
        return go->GetComponent<IcicleBomb>();
    }
    GameObject* Kelo(float x) {
        kelo = Spawn("templates/Game/Kelo", {x, 0.2f, 0});
        rb = kelo->GetComponent<Rigidbody2D>();
        return kelo;
    }
    /// Kelo lifted off the ground at x, then landing fast: his movement's own stomp.
    void StompAt(float x) {
        rb->SetPosition({x, 0.8f});
        rb->SetVelocity({0, 0});
        Step(1);
        int before = stomps;
        rb->SetVelocity({0, -9});
        for (int i = 0; i < 10 && stomps == before; ++i) Step(1);
        ASSERT_EQ(stomps, before + 1) << "Kelo's landing at " << x << " was no stomp";
    }
    static Rigidbody2D* BodyRb(IcicleBomb* b) { return b->body->rb.Get(); }
    static float TipY(IcicleBomb* b) { return BodyRb(b)->Position().y - 1.5f; }

    GameObject* kelo = nullptr;
    Rigidbody2D* rb = nullptr;
    int stomps = 0;
};

// Every leaf of a shower freezes for 2 s and thaws by itself; the tinkle starts at most once per 1.15 s.
TEST_F(IcicleTest, AShowerOfLeavesFreezesEachForTwoSecondsButTinklesAtMostOncePerPeriod) {
    GameObject* go = Spawn("templates/Bombs/Icicle", {0, 3, 0});
    auto* icicle = go->GetComponent<Icicle>();
    AudioSource* source = icicle->icicleAudio->audioSource.Get();
    ASSERT_NE(source->Clip(), nullptr);
    ASSERT_GT(source->Clip()->Length(), 1.15f) << "a shorter tinkle would end, and restart, sooner";
    Frames(2);

    std::vector<Leaf*> leaves;
    std::vector<float> frozeAt, thawedAt;
    std::vector<float> starts;
    bool wasPlaying = false;
    float lastTime = 0;
    const float dt = 0.02f;
    for (int frame = 0; frame < 300; ++frame) {
        const float now = frame * dt;
        // One leaf every 0.1 s for 3 s, each put on the icicle at one of six places along it.
        if (frame % 5 == 0 && frame < 150) {
            int k = static_cast<int>(leaves.size());
            leaves.push_back(SpawnLeaf({(k % 2 ? 0.22f : -0.22f), 2.85f - 0.13f * static_cast<float>(k % 6)}));
            frozeAt.push_back(-1);
            thawedAt.push_back(-1);
        }
        Frames(1);
        for (size_t i = 0; i < leaves.size(); ++i) {
            Leaf::State s = leaves[i]->CurrentState();
            if (s == Leaf::State::Frozen && frozeAt[i] < 0) frozeAt[i] = now;
            if (s == Leaf::State::Default && frozeAt[i] >= 0 && thawedAt[i] < 0) thawedAt[i] = now;
        }
        bool playing = source->IsClipPlaying();
        if (playing && (!wasPlaying || source->PlaybackTime() < lastTime)) starts.push_back(now);
        wasPlaying = playing;
        lastTime = source->PlaybackTime();
    }
    for (size_t i = 0; i < leaves.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "leaf " << i);
        ASSERT_GE(frozeAt[i], 0.f) << "every leaf of the shower touches the icicle";
        ASSERT_GE(thawedAt[i], 0.f);
        EXPECT_NEAR(thawedAt[i] - frozeAt[i], 2.f, 0.03f);
    }
    ASSERT_GE(starts.size(), 3u) << "the tinkle is heard again during a long shower";
    for (size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], 1.15f - 1e-3f);
        // A leaf comes every 0.1 s: the next one after the period restarts it.
        EXPECT_LE(starts[i] - starts[i - 1], 1.15f + 0.1f + dt + 1e-3f) << "and as soon as the period allows";
    }
}

TEST_F(IcicleTest, OnlyAStompInsideTheZoneDropsTheBombAndNotAgainWhileItFalls) {
    LogCapture logs;
    Ground({5, -0.5f}, {30, 1});
    IcicleBomb* bomb = Bomb(5);
    Kelo(1);
    Frames(5);
    ASSERT_TRUE(BodyRb(bomb)->IsKinematic());
    const Vec2 hung = BodyRb(bomb)->Position();

    ASSERT_NO_FATAL_FAILURE(StompAt(2.8f)); // beside the zone (it spans x 4.1 .. 5.9)
    EXPECT_FALSE(bomb->PlayerInsideTriggerZone());
    Frames(10);
    EXPECT_TRUE(bomb->ReadyForRelease());
    EXPECT_TRUE(BodyRb(bomb)->IsKinematic());
    EXPECT_NEAR((BodyRb(bomb)->Position() - hung).Length(), 0.f, 1e-4f);
    EXPECT_EQ(logs.Count("IcicleBomb 'Bomb': released"), 0);

    ASSERT_NO_FATAL_FAILURE(StompAt(5.2f));
    EXPECT_TRUE(bomb->PlayerInsideTriggerZone());
    EXPECT_FALSE(bomb->ReadyForRelease());
    EXPECT_TRUE(bomb->body->Falling());
    EXPECT_EQ(logs.Count("IcicleBomb 'Bomb': released"), 1);
    Step(3);
    EXPECT_LT(BodyRb(bomb)->Position().y, hung.y - 0.01f) << "it falls";
    EXPECT_TRUE(bomb->body->visual->releaseParticles->IsPlaying());

    ASSERT_NO_FATAL_FAILURE(StompAt(5.2f)); // while it falls
    EXPECT_TRUE(bomb->body->Falling());
    EXPECT_EQ(logs.Count("IcicleBomb 'Bomb': released"), 1);
    EXPECT_EQ(bomb->icicleBombAudio->audioSource->OneShotsPlaying(), 1) << "one crack";
}

// The icicle passes Kelo and leaves and shatters where its tip meets the ground. A second solid
// collider meeting the shattered icicle (a crate tumbling into it: a kinematic body still meets a
// dynamic one) must not shatter it again: one burn, one impact sound, one regrowth.
TEST_F(IcicleTest, ItShattersOnceOnTwoSolidCollidersAndRegrowsAfterThreeSeconds) {
    LogCapture logs;
    Ground({5, -0.5f}, {30, 1});
    IcicleBomb* bomb = Bomb(5);
    Kelo(5.3f);
    Frames(20);
    const Vec2 hung = BodyRb(bomb)->Position();
    ASSERT_NO_FATAL_FAILURE(StompAt(5.3f));
    ASSERT_FALSE(bomb->ReadyForRelease());
    // Leaves laid down after the stomp, whose wave would push them about.
    Leaf* hit = SpawnLeaf({4.2f, 0.15f});
    Leaf* spared = SpawnLeaf({8.5f, 0.15f});
    for (int i = 0; i < 100 && bomb->body->Falling(); ++i) Frames(1);
    ASSERT_FALSE(bomb->body->Falling());
    EXPECT_NEAR(TipY(bomb), 0.f, 0.3f) << "through Kelo and the leaves down to the ground";
    EXPECT_TRUE(BodyRb(bomb)->IsKinematic());
    EXPECT_EQ(BodyRb(bomb)->Velocity(), (Vec2{0, 0}));
    EXPECT_EQ(bomb->icicleBombAudio->audioSource->OneShotsPlaying(), 2) << "one crack, one shatter";
    EXPECT_EQ(hit->CurrentState(), Leaf::State::Burned);
    IcicleBombVisual* visual = bomb->body->visual.Get();
    EXPECT_FALSE(visual->spriteSwitch->Running()) << "the glint stops";
    EXPECT_TRUE(visual->impactParticles->IsPlaying());
    EXPECT_EQ(visual->spriteRenderer->GetSprite(), visual->brokenSprite.Get());
    EXPECT_TRUE(visual->explosion->spriteRenderer->Enabled()) << "the flash";
    int frames = 0; // since the impact

    rb->SetPosition({12, 0.2f}); // out of the crate's way
    GameObject* crate = Ground({5, 2.2f}, {0.6f, 0.6f});
    crate->AddComponent<Rigidbody2D>();
    Leaf* late = SpawnLeaf({5.8f, 0.15f});
    for (; frames < 40 && crate->transform().Position().y > 0.4f; ++frames) Frames(1);
    ASSERT_LT(crate->transform().Position().y, 0.4f) << "the crate fell through the icicle onto the ground";
    EXPECT_EQ(late->CurrentState(), Leaf::State::Default) << "no second burn";
    EXPECT_EQ(spared->CurrentState(), Leaf::State::Default);
    world.Destroy(crate);

    for (; frames < 145; ++frames) Frames(1);
    EXPECT_FALSE(visual->spriteRenderer->Enabled()) << "the broken icicle is gone after three glint frames";
    EXPECT_FALSE(visual->explosion->spriteRenderer->Enabled());
    EXPECT_FALSE(bomb->ReadyForRelease()) << "not back before 3 s";
    for (; frames < 165; ++frames) Frames(1);
    EXPECT_TRUE(bomb->ReadyForRelease());
    EXPECT_EQ(logs.Count("IcicleBomb 'Bomb': released"), 1);
    Frames(15); // the regrowth tween
    EXPECT_NEAR((BodyRb(bomb)->Position() - hung).Length(), 0.f, 1e-3f) << "regrown where it hung";
    EXPECT_TRUE(BodyRb(bomb)->IsKinematic());
    EXPECT_TRUE(visual->spriteRenderer->Enabled());
    EXPECT_TRUE(visual->spriteSwitch->Running());
    EXPECT_NEAR(visual->transform().LocalScale().x, 1.f, 1e-4f);

    // Ready again: the next stomp under it drops it again.
    ASSERT_NO_FATAL_FAILURE(StompAt(5.3f));
    EXPECT_TRUE(bomb->body->Falling());
    EXPECT_EQ(logs.Count("IcicleBomb 'Bomb': released"), 2);
}

// Kelo has several colliders: one leaving the zone while another is still in it is no exit.
TEST_F(IcicleTest, KeloStaysInsideTheZoneWhileAnyOfHisCollidersIs) {
    Ground({5, -0.5f}, {30, 1});
    IcicleBomb* bomb = Bomb(5);
    Kelo(5.2f);
    GameObject* hat = world.CreateObject("Hat");
    hat->SetTag("Player");
    hat->SetLayer(LayerMask::NameToLayer("Player"));
    hat->transform().SetParent(&kelo->transform(), false);
    hat->transform().SetLocalPosition({-1.0f, 0.5f, 0});
    hat->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    Frames(5);
    ASSERT_TRUE(bomb->PlayerInsideTriggerZone());

    // Kelo's body out to the right of the zone (x 4.1 .. 5.9), the hat still in it.
    rb->SetPosition({6.6f, 0.2f});
    Frames(3);
    EXPECT_TRUE(bomb->PlayerInsideTriggerZone());
    ASSERT_NO_FATAL_FAILURE(StompAt(6.6f));
    EXPECT_TRUE(bomb->body->Falling()) << "a stomp with only the hat in the zone still counts";

    rb->SetPosition({9, 0.2f});
    Frames(3);
    EXPECT_FALSE(bomb->PlayerInsideTriggerZone());
}

} // namespace

// Decoration bombs over real physics: Kelo's template bumps the bauble, it falls, bursts where it
// lands, burns the leaves around that point, chains onto a lower bauble and grows back.
#include "Game/DecoBomb/DecoBomb.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Physics2D/HingeJoint2D.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Game/DecoBomb/DecoBombBall.h"
#include "Game/DecoBomb/DecoBombExplosion.h"
#include "Game/DecoBomb/DecoBombStringVisual.h"
#include "Game/DecoBomb/DecoBombVisual.h"
#include "Game/Player/PlayerMovement.h"
#include "level/LevelFixture.h"

using namespace level_test;

namespace {

constexpr float kBallRadius = 0.27f;
constexpr float kHookToBall = 1.5f; // the template's ball hangs this far below its hook

class DecoBombTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        Ground({10, -0.5f}, {40, 1}); // top at y 0
    }
    /// A bomb from the template whose ball hangs with its centre at ball.
    DecoBomb* Bomb(const std::string& name, Vec2 ball) {
        GameObject* go = Spawn("templates/Bombs/DecoBomb", {ball.x, ball.y + kHookToBall, 0});
        go->SetName(name);
        return go->GetComponent<DecoBomb>();
    }
    static DecoBombBall* BallOf(DecoBomb* b) { return b->ball.Get(); }
    static Rigidbody2D* BallBody(DecoBomb* b) { return b->ball->rb.Get(); }
    static Vec2 BallPos(DecoBomb* b) { return BallBody(b)->Position(); }
    /// A leaf that stays where it is put (no gravity), lying flat.
    Leaf* StillLeaf(Vec2 pos) {
        Leaf* leaf = SpawnLeaf(pos);
        BodyOf(leaf)->SetGravityScale(0);
        return leaf;
    }
    /// Runs frames until the ball has burst (or the limit); returns whether it did.
    bool UntilImpact(DecoBomb* b, int maxFrames = 150) {
        for (int i = 0; i < maxFrames; ++i) {
            if (BallOf(b)->HadImpact()) return true;
            Frames(1);
        }
        return BallOf(b)->HadImpact();
    }
    static int Released(const LogCapture& logs, const std::string& name) {
        return logs.Count("DecoBomb '" + name + "': ball released");
    }
};

TEST_F(DecoBombTest, KeloWalkingIntoABaubleDropsItOnceAndItBurstsOnTheGround) {
    LogCapture logs;
    DecoBomb* bomb = Bomb("Bomb", {4, 0.9f});
    GameObject* kelo = Spawn("templates/Game/Kelo", {2, 0.2f, 0});
    auto* move = kelo->GetComponent<PlayerMovement>();
    Frames(10);
    ASSERT_FALSE(BallOf(bomb)->Released()) << "hangs until bumped";
    ASSERT_TRUE(bomb->ballJoint->InSimulation());
    move->ProcessMovementInput({0.5f, 0});
    int frames = 0;
    while (!BallOf(bomb)->Released() && frames++ < 150) Frames(1);
    // He stops (and so stops blowing); leaves laid down now, where his stream cannot blow them off.
    move->ProcessMovementInput({0, 0});
    ASSERT_TRUE(BallOf(bomb)->Released()) << "Kelo never bumped the ball; he is at " << kelo->transform().Position().x;
    EXPECT_EQ(Released(logs, "Bomb"), 1);
    EXPECT_FALSE(bomb->ReadyForRelease());
    EXPECT_TRUE(BallOf(bomb)->col->IsTrigger());
    EXPECT_EQ(BallOf(bomb)->gameObject().Layer(), LayerMask::NameToLayer("BallReleased"));
    EXPECT_FALSE(bomb->ballJoint->InSimulation()) << "the joint lets go";
    const float dropX = BallPos(bomb).x;
    Leaf* near = StillLeaf({dropX + 0.2f, 0.3f});
    Leaf* far = StillLeaf({dropX + 3.5f, 0.3f});

    // Kelo keeps walking through the falling ball: that is no second release, and no landing.
    ASSERT_TRUE(UntilImpact(bomb));
    EXPECT_EQ(Released(logs, "Bomb"), 1);
    EXPECT_LT(BallPos(bomb).y, kBallRadius + 0.2f) << "it burst on the ground, not on Kelo";
    EXPECT_GT(BallPos(bomb).y, kBallRadius - 0.2f);
    EXPECT_TRUE(BallBody(bomb)->IsKinematic());
    EXPECT_EQ(BallBody(bomb)->Velocity(), (Vec2{0, 0})) << "it stops where it lands";
    ASSERT_LT(std::fabs(BallPos(bomb).x - BodyOf(near)->Position().x), 1.5f - 0.3f) << "the near leaf is in reach";
    EXPECT_EQ(near->CurrentState(), Leaf::State::Burned);
    EXPECT_EQ(far->CurrentState(), Leaf::State::Default);
    EXPECT_EQ(bomb->audioSource->OneShotsPlaying(), 2) << "drop and crash";
    DecoBombVisual* visual = BallOf(bomb)->visual.Get();
    EXPECT_EQ(visual->spriteRenderer->GetSprite(), visual->brokenSprite.Get());
    EXPECT_TRUE(visual->explosion->spriteRenderer->Enabled()) << "the flash";
    EXPECT_TRUE(visual->impactParticles->IsPlaying());

    // The string is folded away and the broken sprite shows for a moment, then nothing.
    Seconds(0.3f);
    EXPECT_FALSE(bomb->stringVisual->gameObject().ActiveSelf());
    EXPECT_FALSE(visual->spriteRenderer->Enabled());
    EXPECT_FALSE(visual->explosion->spriteRenderer->Enabled());
    Vec2 stopped = BallPos(bomb);
    Seconds(1);
    EXPECT_NEAR((BallPos(bomb) - stopped).Length(), 0.f, 1e-4f) << "a burst ball does not move again";
}

// Leaves whose nearest edge lies within the radius (1.5) of the landing point burn; beyond, not.
TEST_F(DecoBombTest, BurstBurnsTheLeavesWithinItsRadiusOfTheLandingPoint) {
    DecoBomb* bomb = Bomb("Bomb", {4, 1.2f});
    Frames(5);
    const float landY = kBallRadius;
    struct Case {
        float edge; // signed: distance from the landing point to the leaf's nearest tip, left < 0
        bool burns;
    };
    const Case cases[] = {{-1.4f, true}, {-2.6f, false}, {0.6f, true}, {1.6f, false}};
    std::vector<Leaf*> leaves;
    for (const Case& c : cases) {
        // A flat leaf's tips are its outermost points: (-0.25, -0.05) on the left, (0.25, -0.03) on the right.
        float cx = c.edge > 0 ? 4 + c.edge + 0.25f : 4 + c.edge - 0.25f;
        float cy = landY + (c.edge > 0 ? 0.05f : 0.03f);
        leaves.push_back(StillLeaf({cx, cy}));
    }
    Frames(2);
    BallOf(bomb)->Release();
    ASSERT_TRUE(UntilImpact(bomb));
    ASSERT_NEAR(BallPos(bomb).x, 4.f, 0.02f) << "dropped straight down";
    ASSERT_NEAR(BallPos(bomb).y, landY, 0.15f);
    for (size_t i = 0; i < leaves.size(); ++i)
        EXPECT_EQ(leaves[i]->CurrentState() == Leaf::State::Burned, cases[i].burns) << "edge " << cases[i].edge;
}

TEST_F(DecoBombTest, AFallingBallDropsTheLowerBallItLandsOnAndThatOneBurstsOnTheGround) {
    LogCapture logs;
    DecoBomb* lower = Bomb("Lower", {4, 0.9f});
    DecoBomb* upper = Bomb("Upper", {4.3f, 3.6f});
    Leaf* underLower = StillLeaf({5.2f, 0.3f});
    Frames(10);
    BallOf(upper)->Release();
    ASSERT_TRUE(UntilImpact(upper));
    EXPECT_GT(BallPos(upper).y, 0.9f) << "the upper ball burst on the lower one, in the air";
    EXPECT_TRUE(BallOf(lower)->Released());
    EXPECT_EQ(Released(logs, "Lower"), 1);
    EXPECT_EQ(Released(logs, "Upper"), 1);
    ASSERT_TRUE(UntilImpact(lower));
    EXPECT_NEAR(BallPos(lower).y, kBallRadius, 0.2f) << "the lower ball bursts where it lands";
    EXPECT_EQ(underLower->CurrentState(), Leaf::State::Burned);
    EXPECT_EQ(Released(logs, "Lower"), 1);
}

// Two balls land on the same hanging ball in the same step: the first drops it, the second contact
// (heard in the same delivery) must not drop it again.
TEST_F(DecoBombTest, ASecondChainContactDoesNotDropAFallingBallAgain) {
    LogCapture logs;
    DecoBomb* lower = Bomb("Lower", {4, 0.9f});
    DecoBomb* left = Bomb("Left", {3.7f, 3.6f});
    DecoBomb* right = Bomb("Right", {4.3f, 3.6f});
    Frames(10);
    BallOf(left)->Release();
    BallOf(right)->Release();
    bool both = false;
    for (int i = 0; i < 150 && !both; ++i) {
        Frames(1);
        both = BallOf(left)->HadImpact() && BallOf(right)->HadImpact();
        if (BallOf(left)->HadImpact() || BallOf(right)->HadImpact()) {
            ASSERT_TRUE(both) << "the two balls must land on the lower one in the same step";
        }
    }
    ASSERT_TRUE(both);
    EXPECT_GT(BallPos(left).y, 0.9f);
    EXPECT_GT(BallPos(right).y, 0.9f);
    EXPECT_TRUE(BallOf(lower)->Released());
    EXPECT_EQ(Released(logs, "Lower"), 1);
    EXPECT_EQ(lower->audioSource->OneShotsPlaying(), 1) << "one drop sound";
    ASSERT_TRUE(UntilImpact(lower));
    EXPECT_NEAR(BallPos(lower).y, kBallRadius, 0.2f);
}

TEST_F(DecoBombTest, AfterTheRespawnDelayBallAndStringAreBackAndCanDropAgain) {
    LogCapture logs;
    DecoBomb* bomb = Bomb("Bomb", {4, 0.9f});
    Frames(10);
    Vec2 hung = BallPos(bomb);
    float stringScale = bomb->stringVisual->transform().LocalScale().y;
    Sprite* whole = BallOf(bomb)->visual->spriteRenderer->GetSprite();
    BallOf(bomb)->Release();
    ASSERT_TRUE(UntilImpact(bomb));
    Seconds(2.8f);
    EXPECT_TRUE(BallOf(bomb)->HadImpact()) << "not back before the delay";
    EXPECT_FALSE(bomb->ReadyForRelease());
    Seconds(0.3f + 0.3f); // the delay, then the regrowth tweens
    EXPECT_TRUE(bomb->ReadyForRelease());
    DecoBombBall* ball = BallOf(bomb);
    EXPECT_FALSE(ball->Released());
    EXPECT_FALSE(ball->HadImpact());
    EXPECT_FALSE(ball->col->IsTrigger());
    EXPECT_EQ(ball->gameObject().Layer(), LayerMask::NameToLayer("Ball"));
    EXPECT_FALSE(BallBody(bomb)->IsKinematic());
    EXPECT_TRUE(bomb->ballJoint->InSimulation());
    EXPECT_NEAR((BallPos(bomb) - hung).Length(), 0.f, 0.05f) << "back on its string";
    EXPECT_TRUE(ball->visual->spriteRenderer->Enabled());
    EXPECT_EQ(ball->visual->spriteRenderer->GetSprite(), whole);
    EXPECT_NEAR(ball->visual->transform().LocalScale().x, 1.f, 1e-4f);
    EXPECT_TRUE(bomb->stringVisual->gameObject().ActiveSelf());
    EXPECT_NEAR(bomb->stringVisual->transform().LocalScale().y, stringScale, 1e-4f);

    // It hangs on its joint again (does not fall by itself) and drops again when bumped.
    Seconds(1);
    EXPECT_NEAR((BallPos(bomb) - hung).Length(), 0.f, 0.05f);
    GameObject* kelo = Spawn("templates/Game/Kelo", {1, 0.2f, 0});
    kelo->GetComponent<PlayerMovement>()->ProcessMovementInput({1, 0});
    for (int i = 0; i < 150 && !ball->Released(); ++i) Frames(1);
    EXPECT_TRUE(ball->Released());
    EXPECT_EQ(Released(logs, "Bomb"), 2);
    ASSERT_TRUE(UntilImpact(bomb));
    EXPECT_NEAR(BallPos(bomb).y, kBallRadius, 0.2f);
}

} // namespace

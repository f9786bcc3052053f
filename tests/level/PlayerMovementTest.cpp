/*
 * Drives Kelo, spawned from his game template, through movement, landing, visuals, dust and the
 * pit fall, and checks the numbers step by step. The fixture lays the ground, and Kelo() keeps his
 * body and a late-running probe in members that the tests share. Input goes in through
 * ProcessMovementInput, a physics step turns it into velocity, and the probe records that velocity
 * before the world step can alter it. Event channels come from the asset database, not the world,
 * so listeners put on them must be removed by hand.
 */
#include "Game/Player/PlayerMovement.h"
#include "Engine/CameraRig/CameraRigSystem.h"
#include "Engine/CameraRig/ImpulseSource.h"
#include "Engine/Render/Animator.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Game/Camera/ImpulseSourceController.h"
#include "Game/Player/DeviceVibration.h"
#include "Game/Player/Player.h"
#include "Game/Player/PlayerDust.h"
#include "Game/Player/PlayerFall.h"
#include "Game/Player/PlayerVisual.h"
#include "LevelFixture.h"
#include "ZelmLib/Core/EventSO.h"

using namespace level_test;

namespace {
/// Reads the body's velocity right after the movement's physics step, before the world steps.
class AfterMovement : public Behaviour {
public:
    // The high order runs this step after behaviours with lower orders; run earlier, it would
    // record the velocity before the movement's impulse.
    AfterMovement() { SetExecutionOrder(10000); }
    void OnPhysicsStep() override { seen.push_back(gameObject().GetComponent<Rigidbody2D>()->Velocity()); }
    std::vector<Vec2> seen;
};

class KeloTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        DeviceVibration::Reset();
        // Centred at y -0.5 and 1 high, so its top lies at y 0, the height that Kelo() measures
        // feet from.
        Ground({0, -0.5f}, {40, 1});
    }
    /// Kelo standing with his feet on the ground's top (y 0).
    PlayerMovement* Kelo(Vec2 feet = {0, 0}) {
        // The template's origin sits 0.2 above the feet, so feet at y 0 mean a spawn at y 0.2.
        GameObject* go = Spawn("templates/Game/Kelo", {feet.x, feet.y + 0.2f, 0});
        kelo = go;
        rb = go->GetComponent<Rigidbody2D>();
        probe = go->AddComponent<AfterMovement>();
        return go->GetComponent<PlayerMovement>();
    }
    /// Starts counting the raises of a channel (once; channels outlive world.Clear()).
    void Listen(const std::string& channel) {
        if (raised.count(channel)) return;
        auto* ch = AssetDatabase::Get().Load<ZelmLib::Core::EventSO>(channel);
        // The listener keeps this pointer. Map nodes don't move when other channels are added, so
        // it stays valid until the entry is erased.
        int* n = &raised[channel];
        ch->RegisterAction(this, "count", [n] { ++*n; });
    }
    /// Raises of a listened-to channel so far.
    int Count(const std::string& channel) const {
        auto it = raised.find(channel);
        // -1 tells a channel nobody listened to from one that was never raised, so a forgotten
        // Listen() can't pass a check for 0.
        return it == raised.end() ? -1 : it->second;
    }
    void TearDown() override {
        // The listeners write into `raised`, which dies with the fixture while the channels may
        // live on, so each is removed under the same owner and key it was registered with.
        for (auto& [name, _] : raised)
            AssetDatabase::Get().Load<ZelmLib::Core::EventSO>(name)->UnregisterAction(this, "count");
        LevelTest::TearDown();
    }

    GameObject* kelo = nullptr;
    Rigidbody2D* rb = nullptr;
    AfterMovement* probe = nullptr;
    std::map<std::string, int> raised;
};
} // namespace

TEST_F(KeloTest, InputBecomesAnImpulseEveryStepAndReleaseOnTheGroundSlowsDown) {
    PlayerMovement* m = Kelo();
    Frames(10);
    ASSERT_TRUE(m->Grounded());
    EXPECT_NEAR(rb->Velocity().Length(), 0.f, 0.05f);

    // Full right on the ground: +0.25 momentum (mass 1) each step, no slowdown.
    m->ProcessMovementInput({1, 0});
    for (int i = 0; i < 5; ++i) {
        // Read afresh each pass, because the world step after the probe's reading may change the
        // velocity as well. The check thus isolates what the movement alone added.
        Vec2 before = rb->Velocity();
        Step(1);
        EXPECT_NEAR(probe->seen.back().x - before.x, 0.25f, 1e-5f) << "step " << i;
    }
    // Released on the ground: the velocity is multiplied by 0.75 each step.
    m->ProcessMovementInput({0, 0});
    for (int i = 0; i < 3; ++i) {
        Vec2 before = rb->Velocity();
        Step(1);
        EXPECT_NEAR(probe->seen.back().x, before.x * 0.75f, 1e-5f);
    }
}

TEST_F(KeloTest, UpLiftsByHalfAUnitAStepAndTheAirKeepsTheVelocityUnderTheClamp) {
    PlayerMovement* m = Kelo({0, 5});
    // Without gravity and drag only the movement changes the velocity, so the expected values are
    // exact: one step up gives 0.5, and one step down takes it back to 0.
    rb->SetGravityScale(0);
    rb->SetDrag(0);
    Step(1);
    ASSERT_FALSE(m->Grounded());
    m->ProcessMovementInput({0, 1});
    Step(1);
    EXPECT_NEAR(probe->seen.back().y, 0.5f, 1e-5f);
    m->ProcessMovementInput({0, -1});
    Step(1);
    EXPECT_NEAR(probe->seen.back().y, 0.f, 1e-5f);
    // Released in the air: no slowdown, only the clamp (−6..6, −12..7).
    m->ProcessMovementInput({0, 0});
    rb->SetVelocity({3, 2});
    Step(1);
    EXPECT_EQ(probe->seen.back(), (Vec2{3, 2}));
    // Each axis is clamped by itself: {9, 9} becomes {6, 7}, not a shortened vector in the same
    // direction.
    rb->SetVelocity({9, 9});
    Step(1);
    EXPECT_EQ(probe->seen.back(), (Vec2{6, 7}));
    rb->SetVelocity({-9, -20});
    Step(1);
    EXPECT_EQ(probe->seen.back(), (Vec2{-6, -12}));
}

TEST_F(KeloTest, ControlVectorSetsFacingSignsAndNotifiesOnlyOnChange) {
    PlayerMovement* m = Kelo();
    int changes = 0, first = 0;
    m->ControlVectorChange.AddListener([&] { ++changes; });
    auto* ch = AssetDatabase::Get().Load<ZelmLib::Core::EventSO>("data/channels/playerFirstMovement");
    ch->RegisterAction(this, "first", [&] { ++first; });

    m->ProcessMovementInput({0, 0}); // the first callback counts even with a zero vector
    EXPECT_EQ(first, 1);
    EXPECT_EQ(changes, 0);
    m->ProcessMovementInput({-0.7f, 0.7f});
    // The repeated vector must not notify again, so `changes` stays at 1.
    m->ProcessMovementInput({-0.7f, 0.7f});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(m->Orientation(), (Vec2Int{-1, 1}));
    EXPECT_EQ(m->ControlledMovement(), (Vec2Int{-1, 1}));
    m->ProcessMovementInput({0, -1});
    EXPECT_EQ(m->Orientation(), (Vec2Int{-1, -1})) << "x keeps the last sideways sign";
    EXPECT_EQ(m->ControlledMovement(), (Vec2Int{0, -1}));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(first, 1);
    // The listener captures a local by reference, so it has to go before the test returns.
    ch->UnregisterAction(this, "first");
}

// Landing speeds: 7.5 is not a stomp, just above is; 12 stomps without trails, above 12 with them.
TEST_F(KeloTest, LandingStompsAboveSevenAndAHalfWithTrailsAboveTwelve) {
    struct Case {
        Vec2 velocity;
        bool stomp, trails;
    };
    // Speed is the length of the whole velocity: {5, -12} has length 13 and shows trails, while a
    // straight fall at 12 doesn't. As the clamp stops falls at 12, only sideways speed can lift a
    // landing above that.
    for (Case c : {Case{{0, -7.5f}, false, false}, Case{{0, -7.6f}, true, false}, Case{{0, -12}, true, false},
                   Case{{5, -12}, true, true}}) {
        // Registers on the first pass only; later passes return early and go on using the same
        // counter.
        Listen("data/channels/playerStomped");
        SCOPED_TRACE(testing::Message() << "landing at " << c.velocity.Length());
        // Removes the previous case's objects, including the ground from SetUp, which is why the
        // ground is laid again.
        world.Clear();
        Ground({0, -0.5f}, {40, 1});
        DeviceVibration::Reset();
        // Assigning keeps the map entry that the listener points to; erasing it would leave the
        // listener with a dangling pointer.
        raised["data/channels/playerStomped"] = 0;
        // A leaf beside the landing spot feels the stomp's wave.
        // The level's camera-shake source, reached through the manager asset Kelo's template names.
        GameObject* shaker = Make("Shake", {0, 0});
        auto* source = shaker->AddComponent<ImpulseSource>();
        auto* controller = shaker->AddComponent<ImpulseSourceController>();
        controller->impulseSource = source;
        // Repeated for each case, because the controller lives in the world that was just cleared.
        AssetDatabase::Get().Load<ImpulseSourceManager>("data/ImpulseSourceManager")->RegisterController(controller);
        Leaf* leaf = SpawnLeaf({1.2f, 0.2f});
        // A weightless leaf doesn't drop, so its sideways speed can be put down to the stomp. It
        // lies to the right of the landing spot, so outward means positive x.
        BodyOf(leaf)->SetGravityScale(0);
        // The feet start 0.05 above the ground. At the slowest speed, 7.5, a 0.02 s step covers
        // 0.15, enough to land within one step.
        PlayerMovement* m = Kelo({0, 0.05f});
        Player* player = kelo->GetComponent<Player>();
        int grounded = 0;
        m->GroundedNow.AddListener([&] { ++grounded; });
        Step(1); // bodies are made in the first step
        // Airborne at first; the landing comes within the step that starts 0.1 above the ground.
        rb->SetVelocity(c.velocity);
        Step(1);
        EXPECT_EQ(grounded, 1);
        EXPECT_EQ(player->StompParticles()->IsPlaying(), c.stomp);
        EXPECT_EQ(player->StompTrails()->IsPlaying(), c.trails);
        EXPECT_EQ(Count("data/channels/playerStomped"), c.stomp ? 1 : 0);
        EXPECT_EQ(world.System<CameraRigSystem>().LiveImpulses(), c.stomp ? 1 : 0) << "the camera shakes on a stomp";
        EXPECT_EQ(BodyOf(leaf)->Velocity().x > 0.01f, c.stomp) << "pushed outward by the stomp";
        // The vibration follows 0.1 s later and lasts 33 ms.
        Frames(4);
        // Brackets the delay: nothing after four frames, and the vibration has come by the sixth.
        EXPECT_EQ(DeviceVibration::Count(), 0);
        Frames(2);
        EXPECT_EQ(DeviceVibration::Count(), c.stomp ? 1 : 0);
        if (c.stomp) {
            EXPECT_EQ(DeviceVibration::LastMilliseconds(), 33);
        }
        // Standing still afterwards raises nothing more.
        Frames(10);
        EXPECT_EQ(grounded, 1);
    }
}

TEST_F(KeloTest, VisualFollowsFacingAndTheFourParameters) {
    PlayerMovement* m = Kelo();
    Frames(5);
    auto* visual = kelo->GetComponentInChildren<PlayerVisual>();
    Animator* anim = visual->animator.Get();
    m->ProcessMovementInput({1, 0});
    // No frame runs between the input and these checks, so the visual must follow the control
    // vector within the call itself.
    EXPECT_FALSE(visual->RendererFlipX());
    EXPECT_TRUE(anim->GetBool("Grounded"));
    EXPECT_EQ(anim->GetInteger("HorizontalMovement"), 1);
    m->ProcessMovementInput({-1, 1});
    EXPECT_TRUE(visual->RendererFlipX());
    EXPECT_TRUE(anim->GetBool("Rising"));
    EXPECT_EQ(anim->GetInteger("HorizontalMovement"), -1);
    m->ProcessMovementInput({0, 0});
    Frames(40); // up in the air, then falling back
    EXPECT_FALSE(anim->GetBool("Rising"));
    EXPECT_EQ(anim->GetInteger("HorizontalMovement"), 0);
}

TEST_F(KeloTest, DustPuffsOnSidewaysStartsOnTheGroundOnly) {
    PlayerMovement* m = Kelo();
    Frames(5);
    auto* dust = kelo->GetComponent<PlayerDust>();
    ParticleSystem* emitter = dust->emitter.Get();
    m->ProcessMovementInput({-1, 0});
    EXPECT_TRUE(emitter->IsPlaying());
    EXPECT_NEAR(emitter->transform().LocalPosition().x, -dust->emitterOffsetXLeft, 1e-5f);
    // The angle reads back in the range 0 to 360, so a negative setting shows up as 360 plus
    // itself; -30 would read as 330.
    EXPECT_NEAR(emitter->transform().LocalEulerAngles().z, 360 + dust->emitterRotationZLeft, 1e-3f);
    // Lets the first puff run out; otherwise the checks below couldn't tell a new puff from the
    // old one.
    Seconds(1);
    ASSERT_FALSE(emitter->IsPlaying());
    m->ProcessMovementInput({1, 1}); // rising: no cloud
    EXPECT_FALSE(emitter->IsPlaying());
    m->ProcessMovementInput({0, 0});
    Seconds(1); // up in the air and back down
    rb->SetPosition({0, 4});
    // The steps let the ground check notice the move; until then Kelo could still count as
    // grounded.
    Step(2);
    ASSERT_FALSE(m->Grounded());
    m->ProcessMovementInput({1, 0});
    EXPECT_FALSE(emitter->IsPlaying()) << "no dust in the air";
}

TEST_F(KeloTest, FallIntoThePitDragsDownOnceMovementIsOff) {
    PlayerMovement* m = Kelo({0, 5});
    Step(1);
    auto* fall = kelo->GetComponent<Player>()->Fall();
    ASSERT_FALSE(fall->Enabled());
    // Movement goes off before the fall goes on, so the two never drive the body together.
    m->SetEnabled(false);
    fall->SetEnabled(true);
    rb->SetGravityScale(0);
    rb->SetDrag(0);
    // Clears the speed gained in the first step, so the force alone accounts for the result: -40 *
    // 0.02 = -0.8 after one step, -1.6 after two.
    rb->SetVelocity({0, 0});
    Step(1);
    EXPECT_NEAR(rb->Velocity().y, -40 * 0.02f, 1e-4f) << "a continuous force, scaled by the step";
    // Were movement still acting, this push would add 0.5 upward and the second step would not
    // reach -1.6.
    m->ProcessMovementInput({0, 1});
    Step(1);
    EXPECT_NEAR(rb->Velocity().y, -2 * 40 * 0.02f, 1e-4f) << "no more impulses from input";
}

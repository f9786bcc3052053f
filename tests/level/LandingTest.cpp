#include "Game/Player/PlayerMovement.h"
#include "LevelFixture.h"
#include "ZelmLib/Core/EventSO.h"
#include <cmath>
#include <sstream>

using namespace level_test;

namespace {

/// Kelo dropped and hopping, many times over, onto everything he can stand on. Each landing must
/// raise GroundedNow exactly once (that is what plays the landing or stomp sound), whatever the
/// height, the place, and where within a physics step his feet happen to meet the surface.
class LandingTest : public LevelTest {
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

    /// Kelo standing with his feet at `feet` (his origin is 0.2 above them).
    void MakeKelo(Vec2 feet) {
        GameObject* go = Spawn("templates/Game/Kelo", {feet.x, feet.y + 0.2f, 0});
        m = go->GetComponent<PlayerMovement>();
        rb = go->GetComponent<Rigidbody2D>();
        m->GroundedNow.AddListener([this] { ++landings; });
        m->UngroundedNow.AddListener([this] { ++takeoffs; });
        Rest();
    }
    /// Steps until Kelo has stood still on something for half a second (at most 6 s).
    void Rest() {
        int still = 0;
        for (int i = 0; i < 300 && still < 25; ++i) {
            Step(1);
            still = m->Grounded() && std::fabs(rb->Velocity().y) < 0.05f ? still + 1 : 0;
        }
    }

    struct Outcome {
        int landings, stomps, takeoffs;
    };
    /// Kelo let go with his feet `height` above `feet`, moving down at `speed`, holding `hold`.
    Outcome Drop(Vec2 feet, float height, float speed, Vec2 hold = {0, 0}) {
        m->ProcessMovementInput(hold);
        rb->SetPosition({feet.x, feet.y + 0.2f + height});
        rb->SetVelocity({0, -speed});
        int l0 = landings, s0 = stomps, t0 = takeoffs;
        Rest();
        m->ProcessMovementInput({0, 0});
        return {landings - l0, stomps - s0, takeoffs - t0};
    }
    /// A hop from where Kelo stands: Up held for `upSteps` physics steps (with `side` as x), then let go.
    Outcome Hop(int upSteps, float side = 0) {
        int l0 = landings, s0 = stomps, t0 = takeoffs;
        m->ProcessMovementInput({side, 1});
        Step(upSteps);
        m->ProcessMovementInput({side, 0});
        Rest();
        m->ProcessMovementInput({0, 0});
        Rest();
        return {landings - l0, stomps - s0, takeoffs - t0};
    }

    /// Full speed right, back left past the start, and back again.
    void Run() {
        for (float dir : {1.f, -1.f, -1.f, 1.f}) {
            m->ProcessMovementInput({dir, 0});
            Step(60);
        }
        m->ProcessMovementInput({0, 0});
        Rest();
    }

    /// Drop heights that meet the surface at many different points within a step.
    static std::vector<float> Heights() {
        std::vector<float> h;
        for (int i = 0; i < 24; ++i)
            h.push_back(0.05f + 0.0537f * static_cast<float>(i) + 0.003f * static_cast<float>(i * i));
        return h;
    }

    /// Runs the table of drops and hops on one surface; returns the cases that did not land once.
    std::string Table(const std::string& place, Vec2 feet, float side = 0) {
        std::ostringstream missed;
        for (float h : Heights()) {
            Outcome o = Drop(feet, h, 0, {side, 0});
            if (o.landings != 1) missed << place << " drop " << h << ": " << o.landings << " landings\n";
        }
        // Stomp speeds (above 7.5): one landing, and it is a stomp.
        for (float v : {7.8f, 9.1f, 10.4f, 11.9f}) {
            for (float h : {0.9f, 1.3f, 1.75f}) {
                Outcome o = Drop(feet, h, v, {side, 0});
                if (o.landings != 1 || o.stomps != 1)
                    missed << place << " stomp at " << v << " from " << h << ": " << o.landings << " landings, "
                           << o.stomps << " stomps\n";
            }
        }
        // Hops from a few centimetres up: a hop of three steps or more leaves the ground for sure.
        for (int n = 2; n <= 11; ++n) {
            rb->SetPosition({feet.x, feet.y + 0.2f});
            rb->SetVelocity({0, 0});
            Rest();
            Outcome o = Hop(n, side);
            if (o.landings != o.takeoffs || (n >= 3 && o.takeoffs != 1))
                missed << place << " hop of " << n << " steps: " << o.takeoffs << " take-offs, " << o.landings
                       << " landings\n";
        }
        return missed.str();
    }

    PlayerMovement* m = nullptr;
    Rigidbody2D* rb = nullptr;
    int landings = 0, stomps = 0, takeoffs = 0;
};

} // namespace

TEST_F(LandingTest, EveryDropAndHopOnTheGroundLandsOnce) {
    Ground({0, -1}, {40, 2});
    MakeKelo({0, 0});
    EXPECT_EQ(Table("ground", {0, 0}), "");
    // Running to and fro on flat ground is neither a take-off nor a landing.
    int l0 = landings, t0 = takeoffs;
    Run();
    EXPECT_EQ(takeoffs - t0, 0);
    EXPECT_EQ(landings - l0, 0);
}

// Pressed against a wall (Right held, as against the meadow's far wall): the wall's contact is
// already there when the floor's begins.
TEST_F(LandingTest, EveryDropAndHopAgainstAWallLandsOnce) {
    Ground({0, -1}, {40, 2});
    Make("Wall", {2.5f, 5}, "Ground")->AddComponent<BoxCollider2D>()->SetSize({1, 10});
    MakeKelo({1.4f, 0});
    EXPECT_EQ(Table("wall", {1.45f, 0}, 1), "");
}

TEST_F(LandingTest, EveryDropAndHopOnTheClosedPitLidLandsOnce) {
    Ground({-6.6f, -1}, {10, 2});
    Ground({6.6f, -1}, {10, 2});
    ASSERT_NE(SceneLoader::Instantiate("templates/Game/Pit"), nullptr);
    MakeKelo({0, 0});
    EXPECT_EQ(Table("lid", {0, 0}), "");
    EXPECT_GT(rb->Position().y, 0.1f) << "still on the lid";
    // Running across the lid and the pit's edges: a bump at a seam that lifts him lands him once.
    int l0 = landings, t0 = takeoffs;
    Run();
    EXPECT_EQ(landings - l0, takeoffs - t0);
}

// A tree trunk half as wide as Kelo: on its top, centred and off-centre as far as he can stand.
TEST_F(LandingTest, EveryDropAndHopOnATrunkTopLandsOnce) {
    Ground({0, -1}, {40, 2});
    GameObject* trunk = Make("Trunk", {0, 0}, "Ground");
    auto* box = trunk->AddComponent<BoxCollider2D>();
    box->SetSize({0.5f, 5.2f});
    box->SetOffset({0, 2.6f});
    MakeKelo({0, 5.2f});
    for (float x : {0.f, 0.2f, 0.33f, 0.4f}) {
        rb->SetPosition({x, 5.4f});
        Rest();
        ASSERT_GT(rb->Position().y, 5.f) << "stands on the trunk at " << x;
        EXPECT_EQ(Table("trunk at " + std::to_string(x), {x, 5.2f}), "");
        EXPECT_GT(rb->Position().y, 5.f) << "still on the trunk at " << x;
    }
}

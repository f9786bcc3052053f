#include "Engine/Core/Quaternion.h"
#include "Game/Air/Airflow.h"
#include "Game/Air/Airstream.h"
#include "Game/Air/ShockWave.h"
#include "Game/Player/PlayerBlower.h"
#include "Game/Player/PlayerBlowerAirstream.h"
#include "LevelFixture.h"

using namespace level_test;

namespace {
class AirTest : public LevelTest {
protected:
    template <class T> T* Zone(Vec2 pos, Vec2 size, float rotationZ = 0) {
        GameObject* go = Make("Zone", pos, "AirField");
        go->transform().SetRotation(Quaternion::Euler(0, 0, rotationZ));
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return go->AddComponent<T>();
    }
    Leaf* StillLeaf(Vec2 pos) {
        Leaf* leaf = SpawnLeaf(pos);
        BodyOf(leaf)->SetGravityScale(0);
        BodyOf(leaf)->SetDrag(0);
        BodyOf(leaf)->SetAngularDrag(0);
        return leaf;
    }
    /// Velocity change of one step, in units of force: Δv × mass / dt.
    static Vec2 ForceSeen(Rigidbody2D* rb, Vec2 before) { return (rb->Velocity() - before) * (rb->Mass() / 0.02f); }
};
} // namespace

TEST_F(AirTest, AirflowTurnedUpPushesStraightUpAndSpinsTheLeafItsOwnWay) {
    auto* flow = Zone<Airflow>({0, 0}, {4, 4}, 90);
    EXPECT_NEAR(flow->WorldForceVector().x, 0.f, 1e-5f);
    EXPECT_NEAR(flow->WorldForceVector().y, 5.f, 1e-5f);
    Leaf* leaf = StillLeaf({0.5f, 0});
    Step(2);
    ASSERT_EQ(flow->leaves.Count(), 1u);
    Rigidbody2D* rb = BodyOf(leaf);
    rb->SetAngularVelocity(0);
    Vec2 v = rb->Velocity();
    Step(1);
    Vec2 f = ForceSeen(rb, v);
    EXPECT_NEAR(f.x, 0.f, 1e-3f);
    EXPECT_NEAR(f.y, 5.f, 1e-3f) << "independent of where the leaf is";
    EXPECT_LT(rb->AngularVelocity(), 0.f) << "a leaf at rest turns clockwise";
    rb->SetAngularVelocity(30);
    Step(1);
    EXPECT_GT(rb->AngularVelocity(), 30.f) << "a turning leaf keeps its sense";
}

TEST_F(AirTest, AirstreamPushesAwayFromItsOriginWithoutFalloff) {
    auto* vent = Zone<Airstream>({0, 0}, {6, 6});
    Leaf* side = StillLeaf({2, 0});
    Leaf* diag = StillLeaf({-1, -1});
    Leaf* centre = StillLeaf({0, 0});
    Step(2);
    ASSERT_EQ(vent->leaves.Count(), 3u);
    Vec2 v1 = BodyOf(side)->Velocity(), v2 = BodyOf(diag)->Velocity(), v3 = BodyOf(centre)->Velocity();
    Vec2 p2 = BodyOf(diag)->Position().Normalized();
    // Back exactly on the origin (the spin turns the leaf about its centre of mass and moves it).
    BodyOf(centre)->SetPosition({0, 0});
    BodyOf(centre)->SetAngularVelocity(0);
    Step(1);
    EXPECT_NEAR(ForceSeen(BodyOf(side), v1).x, 5.f, 2e-3f);
    EXPECT_NEAR(ForceSeen(BodyOf(diag), v2).x, 5 * p2.x, 2e-3f);
    EXPECT_NEAR(ForceSeen(BodyOf(diag), v2).y, 5 * p2.y, 2e-3f);
    // At the origin: no direction, so no push, but still spun.
    EXPECT_NEAR(ForceSeen(BodyOf(centre), v3).Length(), 0.f, 1e-3f);
    EXPECT_LT(BodyOf(centre)->AngularVelocity(), 0.f);
}

TEST_F(AirTest, ShockWaveKicksOutwardStrongestAtHalfTheRadius) {
    GameObject* go = Make("Wave", {0, 0});
    auto* wave = go->AddComponent<ShockWave>();
    wave->layerMask = LayerMask::GetMask({"Leaf"});
    wave->radius = 2.5f;
    wave->force = 1;
    Leaf* half = StillLeaf({1.25f, 0});
    Leaf* rim = StillLeaf({0, 2.4f});
    Leaf* outside = StillLeaf({-3, 0});
    Step(1);
    auto found = wave->FindLeavesInRange();
    EXPECT_EQ(found.size(), 2u);
    wave->Perform();
    // Impulse v × force × (1 − d/r): 1.25 × 0.5 = 0.625 at half the radius.
    EXPECT_NEAR(BodyOf(half)->Velocity().x * BodyOf(half)->Mass(), 0.625f, 1e-4f);
    EXPECT_NEAR(BodyOf(rim)->Velocity().y * BodyOf(rim)->Mass(), 2.4f * (1 - 2.4f / 2.5f), 1e-4f);
    EXPECT_EQ(BodyOf(outside)->Velocity(), (Vec2{0, 0}));

    // The offset moves the search, not the centre of the kick: a leaf found 2 units below the
    // circle's centre is 3 from the object, beyond the radius, and gets nothing.
    for (Leaf* l : {half, rim}) BodyOf(l)->SetVelocity({0, 0});
    wave->offset = {0, -1};
    wave->radius = 2;
    Leaf* low = StillLeaf({0, -3});
    Step(1);
    wave->Perform();
    EXPECT_EQ(BodyOf(low)->Velocity(), (Vec2{0, 0}));
}

TEST_F(AirTest, StompWaveSpinsLeavesEitherWay) {
    GameObject* go = Make("Wave", {0, 0});
    auto* wave = go->AddComponent<ShockWave>();
    wave->layerMask = LayerMask::GetMask({"Leaf"});
    wave->radius = 2.5f;
    wave->force = 1;
    wave->addTorque = true;
    wave->torque = 0.3f;
    std::vector<Leaf*> leaves;
    for (int i = 0; i < 12; ++i) leaves.push_back(StillLeaf({-1.6f + 0.3f * static_cast<float>(i % 12), 0.5f}));
    Step(1);
    wave->Perform();
    int cw = 0, ccw = 0;
    for (Leaf* l : leaves) (BodyOf(l)->AngularVelocity() > 0 ? ccw : cw)++;
    EXPECT_GT(cw, 0);
    EXPECT_GT(ccw, 0);
}

// The wind-exclusion layer takes a leaf out of the blower's stream, airflows, airstreams and shock
// waves at once, and bringing it back puts it into all of them again.
TEST_F(AirTest, WindExclusionLeavesEveryAirTriggerAtOnce) {
    auto* flow = Zone<Airflow>({0, 0}, {3, 3});
    auto* vent = Zone<Airstream>({0, 0}, {3, 3});
    GameObject* kelo = Spawn("templates/Game/Kelo", {2.3f, -0.3f, 0});
    kelo->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    auto* stream = kelo->GetComponentInChildren<PlayerBlowerAirstream>();
    GameObject* go = Make("Wave", {0, 0});
    auto* wave = go->AddComponent<ShockWave>();
    wave->layerMask = LayerMask::GetMask({"Leaf"});
    wave->radius = 3;
    Leaf* leaf = StillLeaf({0.3f, 0});
    Leaf* other = StillLeaf({-0.3f, 0.3f});
    Step(2);
    ASSERT_EQ(flow->leaves.Count(), 2u);
    ASSERT_EQ(vent->leaves.Count(), 2u);
    ASSERT_EQ(stream->leaves.Count(), 2u);
    ASSERT_EQ(wave->FindLeavesInRange().size(), 2u);

    leaf->Dynamics()->ExcludeFromWindSimulation();
    Step(1);
    EXPECT_EQ(flow->leaves.Count(), 1u);
    EXPECT_EQ(vent->leaves.Count(), 1u);
    EXPECT_EQ(stream->leaves.Count(), 1u);
    EXPECT_EQ(wave->FindLeavesInRange().size(), 1u);
    EXPECT_FALSE(flow->leaves.Contains(leaf));
    EXPECT_TRUE(flow->leaves.Contains(other));
    // Out of the wind, the zones no longer push it.
    PlayerBlower::SetBlowing(true);
    Vec2 v = BodyOf(leaf)->Velocity();
    Step(1);
    EXPECT_NEAR((BodyOf(leaf)->Velocity() - v).Length(), 0.f, 1e-6f);

    leaf->Dynamics()->ReturnIntoWindSimulation();
    Step(2);
    EXPECT_EQ(flow->leaves.Count(), 2u);
    EXPECT_EQ(vent->leaves.Count(), 2u);
    EXPECT_EQ(stream->leaves.Count(), 2u);
    EXPECT_EQ(wave->FindLeavesInRange().size(), 2u);
}

TEST_F(AirTest, DestroyedLeafDropsOutOfTheContents) {
    auto* flow = Zone<Airflow>({0, 0}, {3, 3});
    Leaf* leaf = StillLeaf({0.3f, 0});
    Step(2);
    ASSERT_EQ(flow->leaves.Count(), 1u);
    leaf->DestroySelf(0);
    Frames(1);
    EXPECT_EQ(flow->leaves.Count(), 0u);
    Step(2); // and pushing on goes on without it
}

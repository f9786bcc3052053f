/*
 * Puts leaves through spawning, burning, freezing, catching and releasing, and checks their state,
 * layer, body, tail and visuals at chosen moments. A test calls the leaf directly, then lets time
 * pass with Frames, Step or Seconds, because most effects play out gradually; where an effect must
 * be immediate, the check comes before time moves on. A frame lasts 0.02 s here, and several
 * checks sit just before or just after a timer runs out, so changing a wait can change what is
 * being tested. Leaves enrol in the set behind Leaves(), and destroying one does not lower its
 * count.
 */
#include "Engine/Audio/AudioSource.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Game/Leaf/LeafTail.h"
#include "Game/Leaf/LeafVisual.h"
#include "Game/Leaf/LeafageSpawner.h"
#include "LevelFixture.h"
#include <cmath>

using namespace level_test;

TEST_F(LevelTest, GameTemplatesLoadWithoutComplaint) {
    // Created before the templates are loaded, so that complaints made while loading count as well
    // as those of the three frames.
    LogCapture logs;
    for (const char* t :
         {"templates/Game/Kelo", "templates/Game/Leaf", "templates/Game/LeafTailed", "templates/Game/VirtualGamepad"}) {
        GameObject* go = SceneLoader::Instantiate(t);
        ASSERT_NE(go, nullptr) << t;
    }
    Frames(3);
    EXPECT_EQ(logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error), 0) << logs.Dump();
    // Only two of the four templates are leaves, and Kelo and the gamepad must not enrol.
    ASSERT_EQ(Leaves()->Count(), 2);
    for (Leaf* leaf : Leaves()->Items()) {
        EXPECT_EQ(leaf->CurrentState(), Leaf::State::Default);
        EXPECT_EQ(leaf->gameObject().Layer(), LayerMask::NameToLayer("Leaf"));
        EXPECT_TRUE(leaf->CompareTag("Leaf"));
        // The idle leaf keeps its audio source switched off.
        EXPECT_FALSE(leaf->gameObject().transform().Find("Audio")->gameObject().ActiveSelf());
    }
}

// Count × 0.75, halves to the even neighbour.
TEST_F(LevelTest, UnlockThresholdRoundsHalvesToEven) {
    struct Case {
        int leaves, needed;
    };
    // The halves are the telling cases: 6 × 0.75 = 4.5 gives 4 and 14 × 0.75 = 10.5 gives 10,
    // where rounding halves up would give 5 and 11. 10 × 0.75 = 7.5 gives 8 either way.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{4, 3}, Case{5, 4}, Case{6, 4}, Case{10, 8}, Case{14, 10},
                   Case{30, 22}, Case{500, 375}}) {
        LeafRuntimeSetSO set;
        // Sized once and never grown, so the addresses handed to the set stay valid and distinct.
        std::vector<Leaf> leaves(static_cast<size_t>(c.leaves));
        for (auto& l : leaves) set.Add(&l);
        EXPECT_EQ(set.CollectToUnlock(), c.needed) << c.leaves << " leaves";
    }
}

TEST_F(LevelTest, DestroyedLeafStaysCountedAndItsAddressCanBeEnrolledAgain) {
    Leaf* a = SpawnLeaf({0, 2});
    Leaf* b = SpawnLeaf({1, 2});
    ASSERT_TRUE(a && b);
    ASSERT_EQ(Leaves()->Count(), 2);
    world.Destroy(&a->gameObject());
    Frames(1);
    EXPECT_EQ(Leaves()->Count(), 2) << "a destroyed leaf still counts towards the level's total";
    // Whatever is made at the freed address next is a new leaf and must be enrolled.
    EXPECT_TRUE(Leaves()->Add(a));
    EXPECT_FALSE(Leaves()->Add(b)) << "a live leaf is never enrolled twice";
    // The two first entries, one of them for the destroyed leaf, plus the address enrolled again;
    // the refused duplicate adds nothing.
    EXPECT_EQ(Leaves()->Count(), 3);
}

TEST_F(LevelTest, BurnDriftsUpThenRespawnsAtTheSpawnPointWithOneSoundEach) {
    Leaf* leaf = SpawnLeaf({2, 3});
    Leaf* other = SpawnLeaf({-2, 3});
    Frames(5);
    Rigidbody2D* rb = BodyOf(leaf);
    LeafVisual* visual = leaf->Visual();
    Transform& visualT = visual->transform();
    // Sends the leaf sideways and down, away from its spawn point, so that the later rise and the
    // return to (2, 3) have to come from the burn.
    rb->SetVelocity({1, -1});

    leaf->BurnAndRespawn(4.f);
    other->BurnAndRespawn(4.f); // a second burn in the same instant stays silent
    EXPECT_EQ(leaf->CurrentState(), Leaf::State::Burned);
    EXPECT_FLOAT_EQ(leaf->Dynamics()->ConstantForce().y, 4.f);
    GameObject& audioObj = leaf->gameObject().transform().Find("Audio")->gameObject();
    GameObject& otherAudio = other->gameObject().transform().Find("Audio")->gameObject();
    EXPECT_TRUE(audioObj.ActiveSelf());
    EXPECT_FALSE(otherAudio.ActiveSelf());
    EXPECT_GT(LeafAudio::BurnLastPlayed(), -1.f);

    // Still in the wind for the first 0.1 s, then out of it.
    Frames(4);
    EXPECT_EQ(leaf->gameObject().Layer(), LayerMask::NameToLayer("Leaf"));
    // Four frames make 0.08 s, still inside the 0.1 s; these two make it 0.12 s, just past it.
    Frames(2);
    EXPECT_EQ(leaf->gameObject().Layer(), LayerMask::NameToLayer("LeafNoWind"));
    float yBurning = rb->Position().y;
    Seconds(0.3f);
    EXPECT_GT(rb->Position().y, yBurning) << "the burning leaf drifts upward";
    // By now the shrinking has ended at a quarter of full size and the sprite is off, so the
    // particles alone show the burn.
    EXPECT_NEAR(visualT.LocalScale().x, 0.25f, 1e-4f);
    EXPECT_FALSE(visual->spriteRenderer->Enabled());
    EXPECT_TRUE(visual->burnParticles->IsPlaying());

    // burnPeriodToRespawn (1 s) after the first 0.1 s: back at the spawn point, popping in.
    int frames = 6 + 15;
    // The count starts at the 6 frames and 0.3 s (15 frames) already spent. The limit of 200 ends
    // the loop if the leaf never respawns, and the upper bound below then fails.
    while (leaf->CurrentState() == Leaf::State::Burned && frames < 200) {
        Frames(1);
        ++frames;
    }
    // 0.1 s + 1 s = 1.1 s, which is 55 frames of 0.02 s; three more are allowed for lag.
    EXPECT_GE(frames, 55);
    EXPECT_LE(frames, 58);
    EXPECT_NEAR(rb->Position().x, 2.f, 0.05f);
    EXPECT_NEAR(rb->Position().y, 3.f, 0.05f);
    EXPECT_TRUE(visual->spriteRenderer->Enabled());
    // Must be read right after the respawn: the leaf is still growing and reaches full size within
    // the next 0.3 s.
    EXPECT_LT(visualT.LocalScale().x, 1.f);
    // The upward force has to be cleared, or the respawned leaf would go on rising.
    EXPECT_EQ(leaf->Dynamics()->ConstantForce().y, 0.f);
    EXPECT_EQ(leaf->CurrentState(), Leaf::State::Default);
    EXPECT_EQ(leaf->gameObject().Layer(), LayerMask::NameToLayer("Leaf"));
    Seconds(0.3f);
    EXPECT_NEAR(visualT.LocalScale().x, 1.f, 1e-4f);

    // The burn clip's source switches itself off once the clip is over.
    Seconds(1.5f);
    EXPECT_FALSE(audioObj.ActiveSelf());
    EXPECT_EQ(leaf->leafAudio->audioSourceDisableTime, -1.f);
}

// Out of the wind is out of the air triggers only: a burning leaf lying on the ground stays on it
// (it does not sink through the floor while it burns), and Kelo still passes through it.
TEST_F(LevelTest, ALeafOutOfTheWindStillRestsOnTheGround) {
    // Centred at -0.5 and 1 high, so its top is at y 0 and a resting leaf's origin lies about 0.1
    // above it.
    Ground({0, -0.5f}, {10, 1});
    Leaf* leaf = SpawnLeaf({0, 0.3f});
    Seconds(1);
    float resting = BodyOf(leaf)->Position().y;
    ASSERT_NEAR(resting, 0.1f, 0.06f);
    // No upward force, so only the floor can hold the leaf up.
    leaf->BurnAndRespawn(0);
    // Falls between the layer change at 0.1 s and the respawn at 1.1 s, so the height is read
    // while the leaf still burns and not after it was put back at y 0.3.
    Seconds(0.9f);
    ASSERT_EQ(leaf->gameObject().Layer(), LayerMask::NameToLayer("LeafNoWind"));
    EXPECT_NEAR(BodyOf(leaf)->Position().y, resting, 0.02f);
    int noWind = LayerMask::NameToLayer("LeafNoWind");
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(noWind, LayerMask::NameToLayer("Ground")));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(noWind, LayerMask::NameToLayer("Player")));
}

TEST_F(LevelTest, FreezeStopsTheLeafAndDefrostsAfterItsDuration) {
    Leaf* leaf = SpawnLeaf({0, 5});
    Frames(2);
    Rigidbody2D* rb = BodyOf(leaf);
    rb->SetVelocity({2, 0});
    rb->SetAngularVelocity(100);
    leaf->Freeze(1.f);
    EXPECT_EQ(leaf->CurrentState(), Leaf::State::Frozen);
    EXPECT_EQ(rb->BodyType(), RigidbodyType2D::Kinematic);
    // Freezing drops the linear velocity at once, but a positive spin fades out step by step.
    EXPECT_EQ(rb->Velocity(), (Vec2{0, 0}));
    // The spin decays by 1 − 2 × 0.02 = 0.96 a step.
    Step(1);
    float w1 = rb->AngularVelocity();
    Step(1);
    // Comparing two successive steps, such as 92.16 / 96, tests the decay without relying on the
    // spin's value after the first one.
    EXPECT_NEAR(rb->AngularVelocity() / w1, 0.96f, 1e-3f);
    EXPECT_TRUE(leaf->Visual()->frozenVisualRenderer->Enabled());
    Vec2 at = rb->Position();
    Seconds(0.5f);
    EXPECT_NEAR(rb->Position().y, at.y, 1e-4f) << "frozen in place";
    // Half a second is enough for the cross-fade to finish: the frozen picture is opaque and the
    // normal sprite fully transparent.
    EXPECT_NEAR(leaf->Visual()->frozenVisualRenderer->Alpha(), 1.f, 1e-4f);
    EXPECT_NEAR(leaf->Visual()->spriteRenderer->Alpha(), 0.f, 1e-4f);

    // Burned while frozen: kinematic, so no drift, yet it respawns; dynamic only at the defrost.
    leaf->BurnAndRespawn(5.f);
    Seconds(0.3f);
    EXPECT_NEAR(rb->Position().y, at.y, 1e-4f);
    Seconds(0.3f); // 1 s after the freeze
    EXPECT_EQ(rb->BodyType(), RigidbodyType2D::Dynamic);
    // The burn is only 0.6 s old, short of the 1.1 s it takes, so Default here does not yet mean
    // that the leaf has respawned.
    EXPECT_EQ(leaf->CurrentState(), Leaf::State::Default);
    // Brings the burn to 1.3 s, past its respawn, and leaves time for the frozen picture to fade
    // out.
    Seconds(0.7f);
    EXPECT_FALSE(leaf->Visual()->frozenVisualRenderer->Enabled());
    EXPECT_NEAR(leaf->Visual()->spriteRenderer->Alpha(), 1.f, 1e-4f);
}

TEST_F(LevelTest, ClockwiseSpinStopsAtOnceWhenFrozen) {
    Leaf* leaf = SpawnLeaf({0, 5});
    Frames(1);
    BodyOf(leaf)->SetAngularVelocity(-200);
    leaf->Freeze(5.f);
    // Read without a step in between: a negative spin is zeroed inside Freeze and not reduced by
    // 0.96 a step like the positive one in the test above.
    EXPECT_EQ(BodyOf(leaf)->AngularVelocity(), 0.f);
}

TEST_F(LevelTest, PitCatchTakesTheLeafOutOfTheWindPullsItAndDestroysItLater) {
    Leaf* leaf = SpawnLeaf({0, 2});
    // With gravity and drag off, the spring alone changes the velocity measured below.
    BodyOf(leaf)->SetGravityScale(0);
    BodyOf(leaf)->SetDrag(0);
    Leaf* tailed = SpawnLeaf({-3, 2}, "templates/Game/LeafTailed");
    Frames(30); // the tail has unfolded
    auto* tail = tailed->gameObject().GetComponentInChildren<LeafTail>();
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->VisibleSegments(), 5);
    // A lifetime of 10 s keeps this leaf alive while its tail is watched folding; the other leaf
    // gets 1 s so that its end can be seen.
    tailed->CaughtByPitCatcher({0, 0, 0}, 1.f, 10.f);
    // Taken while the leaf exists, because a handle turns false once its object is destroyed,
    // which a raw pointer could not show.
    Handle<GameObject> obj(&leaf->gameObject());
    leaf->CaughtByPitCatcher({3, 2, 0}, 2.f, 1.f);
    EXPECT_EQ(leaf->CurrentState(), Leaf::State::CoughtByPitCatcher);
    EXPECT_EQ(leaf->gameObject().Layer(), LayerMask::NameToLayer("LeafNoWind"));
    EXPECT_TRUE(leaf->Dynamics()->Anchoring());
    // The spring pulls it toward the destination: (destination − position) × force.
    Vec2 v = BodyOf(leaf)->Velocity();
    Step(1);
    // Mass times acceleration, with 0.2 as the mass and 0.02 s as the step. The destination is 3
    // away in x and level in y, so the force is 3 × 2 = 6 and one step adds 6 × 0.02 / 0.2 = 0.6
    // to the x velocity.
    EXPECT_NEAR((BodyOf(leaf)->Velocity().x - v.x) * 0.2f / 0.02f, 3 * 2.f, 1e-3f);
    Frames(5);
    EXPECT_LT(tail->VisibleSegments(), 5) << "folding";
    leaf->CollectedByPitCollector({3, 0, 0}, 4.f);
    EXPECT_EQ(leaf->CurrentState(), Leaf::State::CollectedByPitCollector);
    EXPECT_FLOAT_EQ(leaf->Dynamics()->AnchoringForce(), 4.f);
    Seconds(0.8f);
    // Since the catch 0.02 + 0.1 + 0.8 = 0.92 s have passed, just under the 1 s lifetime; the next
    // 0.3 s take it well past.
    EXPECT_TRUE(obj);
    Seconds(0.3f);
    EXPECT_FALSE(obj) << "gone after its lifetime";
    EXPECT_EQ(Leaves()->Count(), 2) << "the set still counts it";
}

TEST_F(LevelTest, PortalCatchHidesTheTailAtOnceAndKeepsTheState) {
    Leaf* leaf = SpawnLeaf({0, 2}, "templates/Game/LeafTailed");
    Frames(30);
    auto* tail = leaf->gameObject().GetComponentInChildren<LeafTail>();
    leaf->CaughtByPortalCatcher({1, 1, 0}, 1.f);
    // No frame has run since the catch: a portal removes the tail at once, while the pit folds it
    // segment by segment.
    EXPECT_EQ(tail->VisibleSegments(), 0);
    EXPECT_EQ(leaf->CurrentState(), Leaf::State::Default);
    EXPECT_EQ(leaf->gameObject().Layer(), LayerMask::NameToLayer("LeafNoWind"));
    leaf->Dynamics()->MoveTo({5, 5, 0});
    // MoveTo places the body immediately, so no physics step is needed before reading it.
    EXPECT_EQ(BodyOf(leaf)->Position(), (Vec2{5, 5}));
    leaf->Dynamics()->ResetAnchoring();
    leaf->Dynamics()->ReturnIntoWindSimulation();
    // Painted black first, so that finding the leaf's colour later proves that the line was
    // coloured anew.
    tail->lineRenderer->SetColor(Color{0, 0, 0, 1});
    leaf->ReleaseByPortal();
    // One segment per 0.075 s back to full length.
    Frames(3);
    // 0.06 s is short of the first 0.075 s; the fourth frame makes 0.08 s and brings out one
    // segment. All five need 0.375 s.
    EXPECT_EQ(tail->VisibleSegments(), 0);
    Frames(1);
    EXPECT_EQ(tail->VisibleSegments(), 1);
    Seconds(0.4f);
    EXPECT_EQ(tail->VisibleSegments(), 5);
    // The line holds three points per visible segment.
    Frames(1);
    EXPECT_EQ(tail->lineRenderer->PositionCount(), 15);
    EXPECT_EQ(tail->lineRenderer->StartColor(), leaf->Visual()->AssignedLeafColor().color) << "the leaf's own colour";

    leaf->ScaleTo(0.5f, 0.2f);
    // Longer than the 0.2 s the scaling takes, so the final value is compared and not one on the
    // way.
    Seconds(0.3f);
    EXPECT_NEAR(leaf->transform().LocalScale().x, 0.5f, 1e-4f);
    leaf->RestoreScale(0.2f);
    Seconds(0.3f);
    EXPECT_NEAR(leaf->transform().LocalScale().x, 1.f, 1e-4f);
}

TEST_F(LevelTest, ALeafWithoutATailTakesEveryTailCall) {
    Leaf* leaf = SpawnLeaf({0, 2});
    // The test means nothing unless the plain template really has no tail.
    ASSERT_FALSE(leaf->leafTail);
    leaf->CaughtByPortalCatcher({0, 0, 0}, 1);
    leaf->ReleaseByPortal();
    leaf->Freeze(0.1f);
    // Outlasts the 0.1 s freeze, so the defrost also runs on a leaf without a tail.
    Seconds(0.3f);
    leaf->CaughtByPitCatcher({0, 0, 0}, 1, 5);
    Frames(2);
    EXPECT_EQ(leaf->CurrentState(), Leaf::State::CoughtByPitCatcher);
}

TEST_F(LevelTest, SpawnerScattersAroundMarkersWithTheVariationEveryNinthLeaf) {
    LogCapture logs;
    Ground({0, -0.5f}, {40, 1});
    // Covers x 8.5 to 11.5 and y -1.5 to 1.5, while leaves scatter at most 0.5 around the marker
    // at (10, 0), so no try can find free space there.
    Ground({10, 0}, {3, 3}); // buries the third marker
    const char* scene = R"({"objects": [
        { "id": 1, "name": "Leaves" },
        { "id": 2, "name": "Spawner",
          "components": [ { "type": "LeafageSpawner", "id": 3, "parent": { "ref": 1 }, "leafPrefab": "templates/Game/Leaf",
                            "leafPrefabVariation": "templates/Game/LeafTailed", "spawnOutOfLayers": ["Ground"],
                            "spawnedAmount": 5 } ],
          "children": [ { "id": 4, "name": "MarkerA", "position": [-4, 2, 0] }, { "id": 5, "name": "MarkerB", "position": [2, 2, 0] },
                        { "id": 6, "name": "Buried", "position": [10, 0, 0] } ] } ]})";
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneLoader::Build(Json::parse(scene), "spawner", world, nullptr, roots));
    // Three markers with five leaves each. The buried one still gets its five, and the spawning is
    // complete when Build returns.
    ASSERT_EQ(Leaves()->Count(), 15);
    // Accepts both layouts: the first root may hold the Leaves object or be it.
    Transform* leavesParent =
        roots[0]->transform().Find("Leaves") ? roots[0]->transform().Find("Leaves") : &roots[0]->transform();
    EXPECT_EQ(leavesParent->ChildCount(), 15) << "placed under the parent, not under the spawner";
    int tailed = 0;
    for (int i = 0; i < 15; ++i) {
        Leaf* leaf = Leaves()->GetItem(i);
        bool isTailed = static_cast<bool>(leaf->leafTail);
        // Indexes 0 and 9 have the tail. Index 9 is the last leaf of the second marker, so the
        // count of nine runs on across markers.
        EXPECT_EQ(isTailed, i % 9 == 0) << "leaf " << i;
        tailed += isTailed;
        // Leaves are enrolled marker by marker, so 0 to 4 belong to MarkerA, 5 to 9 to MarkerB and
        // 10 to 14 to Buried.
        Vec3 marker = i < 5 ? Vec3{-4, 2, 0} : i < 10 ? Vec3{2, 2, 0} : Vec3{10, 0, 0};
        Vec3 at = leaf->SpawnPosition();
        EXPECT_LE(std::fabs(at.x - marker.x), 0.5f);
        EXPECT_LE(std::fabs(at.y - marker.y), 0.5f);
    }
    EXPECT_EQ(tailed, 2); // the 1st and the 10th
    EXPECT_EQ(logs.Count("Problems spawning Leaf into non-blocked space around Buried"), 5);
    // The same five as above, one for each buried leaf, so nothing else gave a warning.
    EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 5) << logs.Dump();
}

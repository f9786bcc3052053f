/*
 * Drives the drum through physics steps and checks both effects of a hit: the impulse returned for
 * whoever landed, and the toss given to leaves lying on the skin. The fixture builds the ground,
 * drum and effector for each test. Leaves are then dropped and given time to settle, because the
 * hits tested here act on the effector's current list. One test lets Kelo fall onto the skin, the
 * others call Hit directly, and velocities from just before and after show who was moved.
 */
#include "Game/Mechanics/Drum.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Game/Mechanics/DrumLeafEffector.h"
#include "Game/Player/Player.h"
#include "Game/Player/PlayerMovement.h"
#include "PropsFixture.h"
#include <algorithm>

using namespace props_test;

namespace {

class DrumTest : public PropsTest {
protected:
    void SetUp() override {
        PropsTest::SetUp();
        Ground({0, -0.5f}, {20, 1});
        root = Spawn("templates/Mechanics/Drum", {0, 0, 0});
        drum = Find<Drum>(root);
        effector = Find<DrumLeafEffector>(root);
    }
    /// Leaves dropped on the skin, settled.
    std::vector<Leaf*> LeavesOnTheSkin(int n) {
        std::vector<Leaf*> leaves;
        // Leaves start 0.5 apart from x -0.5, so three of them land at -0.5, 0 and 0.5.
        for (int i = 0; i < n; ++i) leaves.push_back(SpawnLeaf({-0.5f + static_cast<float>(i) * 0.5f, 1.3f}));
        Seconds(2);
        return leaves;
    }
    // Compares addresses without dereferencing leaf, since one caller asks about a leaf it has
    // just destroyed.
    bool Listed(Leaf* leaf) {
        const auto& l = effector->Leaves();
        return std::find(l.begin(), l.end(), leaf) != l.end();
    }
    GameObject* root = nullptr;
    Drum* drum = nullptr;
    DrumLeafEffector* effector = nullptr;
};

TEST_F(DrumTest, KeloLandingWithTwoCollidersIsBouncedOnceAndTheLeavesOnTheSkinJump) {
    std::vector<Leaf*> onSkin = LeavesOnTheSkin(3);
    ASSERT_EQ(effector->Leaves().size(), 3u);
    Leaf* beside = SpawnLeaf({3, 0.2f});
    // One slides off before the hit.
    Leaf* slid = onSkin[2];
    // Moved to x -3, this leaf leaves the list within the second that follows and joins the leaf
    // at x 3 as a control that the hit must not move.
    BodyOf(slid)->SetPosition({-3, 0.2f});
    Seconds(1);
    ASSERT_EQ(effector->Leaves().size(), 2u);

    GameObject* kelo = Spawn("templates/Game/Kelo", {0, 2.2f, 0});
    ASSERT_NE(kelo, nullptr);
    // A second collider with its bottom level with his capsule's: both reach the skin in one step.
    auto* feet = kelo->AddComponent<CircleCollider2D>();
    // The circle's lowest point is 0.1 - 0.3 = -0.2 from Kelo's origin.
    feet->SetRadius(0.3f);
    feet->SetOffset({0, 0.1f});
    Rigidbody2D* rb = kelo->GetComponent<Player>()->Movement()->Rigidbody();

    LogCapture logs;
    int bounces = 0;
    // Stops at the first bounce, or after 100 steps without one, which the assertion on bounces
    // then reports.
    for (int i = 0; i < 100 && bounces == 0; ++i) {
        Vec2 before = rb->Velocity();
        std::vector<Vec2> leafBefore;
        // The order fixes the indices used below: 0 and 1 lie on the skin, 2 slid off, 3 was never
        // on it.
        for (Leaf* l : {onSkin[0], onSkin[1], slid, beside}) leafBefore.push_back(BodyOf(l)->Velocity());
        Step(1);
        Vec2 dv = rb->Velocity() - before;
        // Free fall makes dv.y negative, so a gain of 5 marks a bounce. Two impulses in one step
        // would give about 30, pass this filter and fail the check against 15.
        if (dv.y < 5) continue;
        ++bounces;
        // One impulse of 15 up (Kelo's mass is 1), less one step of gravity; a sideways part of at most 0.5.
        EXPECT_NEAR(dv.y, 15.f, 0.5f) << "one bounce, not one per collider";
        EXPECT_LE(std::abs(dv.x), 0.5f + 1e-3f);
        EXPECT_GT(BodyOf(onSkin[0])->Velocity().y - leafBefore[0].y, 1.f);
        EXPECT_GT(BodyOf(onSkin[1])->Velocity().y - leafBefore[1].y, 1.f);
        EXPECT_NEAR(BodyOf(slid)->Velocity().y, leafBefore[2].y, 0.3f);
        EXPECT_NEAR(BodyOf(beside)->Velocity().y, leafBefore[3].y, 0.3f);
    }
    ASSERT_EQ(bounces, 1);
    EXPECT_EQ(logs.Count("Drum 'Drum': bounced Kelo"), 1);

    // Up and back down onto the skin: a later step bounces him again.
    int later = 0;
    for (int i = 0; i < 300 && later == 0; ++i) {
        Vec2 before = rb->Velocity();
        Step(1);
        if (rb->Velocity().y - before.y > 5) ++later;
    }
    EXPECT_EQ(later, 1);
    // The capture spans both loops, so the count is cumulative: one from the landing and one from
    // the return.
    EXPECT_EQ(logs.Count("Drum 'Drum': bounced Kelo"), 2);
}

TEST_F(DrumTest, AHitReturnsKelosImpulseWobblesTheSkinAndTossesTheLyingLeaves) {
    std::vector<Leaf*> leaves = LeavesOnTheSkin(3);
    ASSERT_EQ(effector->Leaves().size(), 3u);
    Transform* visual = drum->visual.Get();
    // The results are checked against ranges, so twenty rounds sample them repeatedly.
    for (int round = 0; round < 20; ++round) {
        // Starting from rest, and with no step before the reading, velocity times mass below is
        // exactly the impulse of this hit.
        for (Leaf* l : leaves) BodyOf(l)->SetVelocity({0, 0});
        Vec2 impulse = drum->Hit();
        EXPECT_FLOAT_EQ(impulse.y, 15.f);
        EXPECT_LE(std::abs(impulse.x), 0.5f);
        for (Leaf* l : leaves) {
            Vec2 got = BodyOf(l)->Velocity() * BodyOf(l)->Mass();
            EXPECT_LE(std::abs(got.x), 0.75f + 1e-4f);
            EXPECT_GE(got.y, 0.25f - 1e-4f);
            EXPECT_LE(got.y, 1.75f + 1e-4f);
        }
        for (Leaf* l : leaves) BodyOf(l)->SetPosition({BodyOf(l)->Position().x, 1.0f});
    }
    // Three frames in, the wobble is still under way. After a further 0.3 s the scale must be back
    // at 1, even though twenty hits came without a frame between them.
    Frames(3);
    EXPECT_NE(visual->LocalScale().x, 1.f) << "the skin squashes";
    EXPECT_GT(visual->LocalScale().y, 1.f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(visual->LocalScale().x, 1.f);
    EXPECT_FLOAT_EQ(visual->LocalScale().y, 1.f);
}

TEST_F(DrumTest, ALeafWhoseColliderGoesIsDroppedFromTheSkinAtOnce) {
    struct Case {
        const char* what;
        void (*change)(World&, Leaf*);
        bool comesBack; // undone, it lies on the skin again
    };
    const Case cases[] = {
        {"collider disabled", [](World&, Leaf* l) { l->gameObject().GetComponent<Collider2D>()->SetEnabled(false); },
         true},
        {"moved to a layer that does not meet the drum",
         [](World&, Leaf* l) { l->gameObject().SetLayer(LayerMask::NameToLayer("LeafNoWind")); }, true},
        {"destroyed", [](World& w, Leaf* l) { w.Destroy(&l->gameObject()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Leaf*> leaves = LeavesOnTheSkin(2);
        ASSERT_TRUE(Listed(leaves[0]));
        ASSERT_TRUE(Listed(leaves[1]));
        // The handle can be tested after the destroy case, when the raw pointer may no longer be
        // dereferenced.
        Handle<Leaf> gone(leaves[0]);
        Vec2 was = BodyOf(leaves[0])->Velocity();
        c.change(world, leaves[0]);
        // A hit before the next step must leave it alone.
        drum->Hit();
        EXPECT_FALSE(Listed(leaves[0]));
        if (gone) {
            EXPECT_NEAR(BodyOf(leaves[0])->Velocity().y, was.y, 1e-4f) << "not tossed";
        }
        EXPECT_TRUE(Listed(leaves[1]));
        Frames(2);
        EXPECT_EQ(effector->Leaves().size(), 1u);
        if (c.comesBack) {
            Leaf* l = gone.Get();
            ASSERT_NE(l, nullptr);
            // Both changes are undone whichever case ran; the one that was not made is simply set
            // to the value it already has.
            l->gameObject().GetComponent<Collider2D>()->SetEnabled(true);
            l->gameObject().SetLayer(LayerMask::NameToLayer("Leaf"));
            BodyOf(l)->SetPosition({-0.3f, 1.1f});
            BodyOf(l)->SetVelocity({0, 0});
            Frames(3);
            EXPECT_TRUE(Listed(l)) << "back on the skin";
        }
        // Clear the skin, and leaves still in the air, for the next case.
        for (Leaf* l : world.FindObjectsOfType<Leaf>(true)) world.Destroy(&l->gameObject());
        // The list must be empty before the next case, or a leftover leaf would upset its expected
        // size of 1.
        Frames(1);
        ASSERT_TRUE(effector->Leaves().empty());
    }
}

} // namespace

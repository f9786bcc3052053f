// Portals: catching by direction and speed, the passage to the linked portal, the pulse and the sound.
#include "Game/Portal/Portal.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Quaternion.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Game/Leaf/LeafTail.h"
#include "Game/Leaf/LeafVisual.h"
#include "Game/Pit/Pit.h"
#include "Game/Portal/PortalAudio.h"
#include "Game/Portal/PortalCatcher.h"
#include "Game/Portal/PortalLauncher.h"
#include "Game/Portal/PortalVisual.h"
#include "ZelmLib/Core/EventSO.h"
#include "level/LevelFixture.h"
#include <cmath>

using namespace level_test;
using ZelmLib::Motion::Orientation;

namespace {

constexpr float kDeg20 = 20.f * 3.14159265f / 180.f;

/// A linked pair from the game's template: A at the origin facing left, B at x = 6 turned round to
/// face right, both standing on nothing (the leaves here float unless a test gives them weight).
class PortalTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        AudioEngine::Get().UseNullBackend(32);
    }
    Portal* MakePortal(const std::string& name, Vec3 pos, bool facingRight) {
        GameObject* holder = world.CreateObject("Holder");
        holder->transform().SetPosition(pos);
        if (facingRight) holder->transform().SetRotation(Quaternion::Euler(0, 180, 0));
        GameObject* go = SceneLoader::Instantiate("templates/Portal/Portal", &holder->transform());
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        go->transform().SetParent(nullptr, true);
        world.Destroy(holder);
        go->SetName(name);
        Portal* p = go->GetComponent<Portal>();
        if (facingRight) p->orientation = Orientation::Right;
        return p;
    }
    void MakePair(Vec3 aPos = {0, 0, 0}, Vec3 bPos = {6, 0, 0}) {
        a = MakePortal("A", aPos, false);
        b = MakePortal("B", bPos, true);
        ASSERT_TRUE(a && b);
        a->linkedPortal = b;
        b->linkedPortal = a;
    }
    /// A leaf without gravity or drag, so it flies as set.
    Leaf* FloatingLeaf(Vec2 pos, Vec2 velocity) {
        Leaf* leaf = SpawnLeaf(pos);
        Rigidbody2D* rb = BodyOf(leaf);
        rb->SetGravityScale(0);
        rb->SetDrag(0);
        rb->SetAngularDrag(0);
        rb->SetVelocity(velocity);
        return leaf;
    }
    static bool Caught(Leaf* leaf) { return leaf->gameObject().Layer() == LayerMask::NameToLayer("LeafNoWind"); }
    static float Scale(Leaf* leaf) { return leaf->transform().LocalScale().x; }
    static Vec2 Pos(Leaf* leaf) { return BodyOf(leaf)->Position(); }
    static Vec2 LauncherPos(Portal* p) {
        Vec3 w = p->launcher->transform().Position();
        return {w.x, w.y};
    }

    Portal* a = nullptr;
    Portal* b = nullptr;
};

TEST_F(PortalTest, TemplateLoadsWithItsPartsWiredAndItsMouthFacingTheRightWay) {
    LogCapture logs;
    MakePair();
    Frames(2);
    EXPECT_EQ(logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error), 0) << logs.Dump();
    for (Portal* p : {a, b}) {
        ASSERT_TRUE(p->Catcher() && p->launcher && p->visual && p->portalAudio);
        EXPECT_EQ(p->Catcher()->parentPortal.Get(), p);
        EXPECT_EQ(p->Catcher()->gameObject().Layer(), LayerMask::NameToLayer("Sensor"));
        EXPECT_TRUE(p->portalAudio->audioSource && p->portalAudio->audioSource->Clip());
        EXPECT_FLOAT_EQ(p->launcher->launchImpulse, 1.2f);
    }
    // The catcher stands in front of the mouth, and the launch goes out of it, slightly upwards.
    EXPECT_LT(a->Catcher()->transform().Position().x, 0.f);
    EXPECT_GT(b->Catcher()->transform().Position().x, 6.f);
    Vec2 da = a->launcher->LaunchDirection(), db = b->launcher->LaunchDirection();
    EXPECT_NEAR(da.x, -std::cos(kDeg20), 1e-4f);
    EXPECT_NEAR(da.y, std::sin(kDeg20), 1e-4f);
    EXPECT_NEAR(db.x, std::cos(kDeg20), 1e-4f);
    EXPECT_NEAR(db.y, std::sin(kDeg20), 1e-4f);
}

// Which leaves a portal takes: those flying into its mouth from the side it faces, fast enough
// sideways and neither falling nor rising steeply.
TEST_F(PortalTest, CatchesOnlyLeavesFlyingIntoItsMouthSidewaysEnough) {
    MakePair();
    struct Case {
        bool right; // the portal faces right (B) or left (A)
        Vec2 v;
        bool caught;
    };
    const Case cases[] = {
        {false, {0.2f, 1.0f}, true}, {false, {-0.2f, 1.0f}, false}, {false, {0.1f, 0}, false},
        {false, {2, -2}, false},     {false, {2, 2}, false},        {false, {0.15f, -1.5f}, true},
        {false, {0.149f, 0}, false}, {false, {0, 0}, false},        {false, {3, 1.51f}, false},
        {true, {-0.2f, 1.0f}, true}, {true, {0.2f, 1.0f}, false},   {true, {-0.1f, 0}, false},
        {true, {0, 0.5f}, false},    {true, {-2, -1.4f}, true},
    };
    Leaf* leaf = FloatingLeaf({-20, 5}, {0, 0});
    Frames(1);
    for (const Case& c : cases) {
        BodyOf(leaf)->SetVelocity(c.v);
        PortalCatcher* catcher = (c.right ? b : a)->Catcher();
        EXPECT_EQ(catcher->CheckIfToCatchLeafInstance(leaf), c.caught)
            << (c.right ? "right" : "left") << "-facing, v = (" << c.v.x << ", " << c.v.y << ")";
    }
}

// The whole passage: caught at A from the side it faces, pulled in and shrunk to nothing, handed to
// B after the transmission time, and shot out of B's mouth along B's launch direction, growing back
// to full size; and a leaf passing A from behind is left alone.
TEST_F(PortalTest, LeafGoesInAtOnePortalAndComesOutOfItsPartner) {
    LogCapture logs;
    MakePair();
    Leaf* leaf = FloatingLeaf({-1.4f, 1.0f}, {2, 0});
    Leaf* behind = FloatingLeaf({1.6f, 1.2f}, {-2, 0}); // moving left through A from its back
    int frame = 0;
    while (!Caught(leaf) && frame < 50) {
        Frames(1);
        ++frame;
    }
    ASSERT_TRUE(Caught(leaf)) << "never caught";
    EXPECT_TRUE(leaf->Dynamics()->Anchoring());
    Vec3 anchor = a->Catcher()->Anchor()->Position();
    EXPECT_EQ(leaf->Dynamics()->AnchoringDestination(), anchor);
    EXPECT_EQ(leaf->Visual()->spriteRenderer->SortingLayerName(), a->leafInOutSortingLayer);

    Seconds(0.25f);
    EXPECT_GT(Scale(leaf), 0.05f);
    EXPECT_LT(Scale(leaf), 0.6f) << "shrinking over half a second";
    EXPECT_LT((Pos(leaf) - Vec2{anchor.x, anchor.y}).Length(), 0.6f) << "pulled towards the anchor";
    EXPECT_EQ(logs.Count("launched a leaf"), 0);
    Frames(11); // 0.47 s after the capture: still in transit
    EXPECT_NEAR(Scale(leaf), 0.f, 0.1f);
    EXPECT_EQ(logs.Count("launched a leaf"), 0);

    Frames(3); // past 0.5 s
    ASSERT_EQ(logs.Count("Portal 'B': launched a leaf"), 1) << logs.Dump();
    EXPECT_EQ(logs.Count("launched a leaf"), 1);
    EXPECT_FALSE(Caught(leaf)) << "back in the wind";
    EXPECT_FALSE(leaf->Dynamics()->Anchoring());
    EXPECT_LT((Pos(leaf) - LauncherPos(b)).Length(), 0.4f) << "out at B's launcher";
    Vec2 v = BodyOf(leaf)->Velocity();
    Vec2 dir = b->launcher->LaunchDirection();
    EXPECT_NEAR(v.Normalized().x, dir.x, 0.02f);
    EXPECT_NEAR(v.Normalized().y, dir.y, 0.02f);
    EXPECT_NEAR(v.Length(), 1.2f / BodyOf(leaf)->Mass(), 0.2f) << "the launch impulse over the leaf's mass";

    Frames(10); // 0.2 s out: still drawn behind the rim
    EXPECT_EQ(leaf->Visual()->spriteRenderer->SortingLayerName(), a->leafInOutSortingLayer);
    EXPECT_GT(Scale(leaf), 0.5f) << "growing back";
    Frames(5);
    EXPECT_EQ(leaf->Visual()->spriteRenderer->SortingLayerName(), "Leaves") << "its own drawing order is back";
    Seconds(0.3f);
    EXPECT_NEAR(Scale(leaf), 1.f, 1e-4f) << "full size again";
    EXPECT_GT(Pos(leaf).x, LauncherPos(b).x + 2) << "flying on, away from B";

    EXPECT_FALSE(Caught(behind));
    EXPECT_LT(Pos(behind).x, -1.f) << "passed through A untouched";
    EXPECT_FLOAT_EQ(Scale(behind), 1.f);
}

// A tailed leaf hides its tail at once when caught and unfolds it again as it comes out.
TEST_F(PortalTest, TailIsHiddenInsideAndUnfoldedOutside) {
    MakePair();
    Leaf* leaf = SpawnLeaf({-1.4f, 1.0f}, "templates/Game/LeafTailed");
    ASSERT_NE(leaf, nullptr);
    ASSERT_NE(leaf->leafTail.Get(), nullptr);
    BodyOf(leaf)->SetGravityScale(0);
    BodyOf(leaf)->SetDrag(0);
    Seconds(0.5f);
    ASSERT_GT(leaf->leafTail->VisibleSegments(), 0);
    BodyOf(leaf)->SetVelocity({2, 0});
    for (int i = 0; i < 50 && !Caught(leaf); ++i) Frames(1);
    ASSERT_TRUE(Caught(leaf));
    EXPECT_EQ(leaf->leafTail->VisibleSegments(), 0) << "hidden at once";
    Seconds(0.45f);
    EXPECT_EQ(leaf->leafTail->VisibleSegments(), 0);
    Seconds(1.0f);
    EXPECT_FALSE(Caught(leaf));
    EXPECT_GT(leaf->leafTail->VisibleSegments(), 0) << "unfolded after the launch";
}

// A leaf shot out of B's mouth through B's own catcher passes once, even when it moves the way B
// catches; coming back into B later, it is caught.
TEST_F(PortalTest, LaunchedLeafPassesItsOwnCatcherOnceThenIsCaughtAgain) {
    LogCapture logs;
    MakePair();
    // Turn B's launcher to shoot slowly back into B (world -x), and weakly.
    b->launcher->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    b->launcher->launchImpulse = 0.1f;
    Leaf* leaf = FloatingLeaf({-20, 5}, {0, 0});
    Frames(1);
    b->TakeOver(leaf);
    EXPECT_EQ(b->Catcher()->IgnoredCount(), 1u);
    Frames(2);
    Vec2 v = BodyOf(leaf)->Velocity();
    ASSERT_LE(v.x, -0.15f) << "fast enough that B would otherwise take it";
    ASSERT_LE(std::fabs(v.y), 1.5f);
    EXPECT_FALSE(Caught(leaf)) << "passes B's catcher";
    EXPECT_EQ(b->Catcher()->IgnoredCount(), 0u) << "ignored once only";

    // It drifts out of B's catcher; then it comes back in the same way and is taken.
    Seconds(1.5f);
    EXPECT_FALSE(Caught(leaf));
    leaf->Dynamics()->MoveTo({7.6f, 1.0f, 0});
    BodyOf(leaf)->SetVelocity({-1, 0});
    Seconds(1.0f);
    EXPECT_TRUE(Caught(leaf)) << "judged normally the second time";
}

// The ignore list holds leaves by handle, and forgets one that can no longer come back: destroyed,
// its collider switched off, or moved to a layer the catcher does not meet.
TEST_F(PortalTest, IgnoredLeavesAreForgottenWhenTheyCanNoLongerReEnter) {
    MakePair();
    Leaf* destroyed = FloatingLeaf({-20, 5}, {0, 0});
    Leaf* disabled = FloatingLeaf({-22, 5}, {0, 0});
    Leaf* moved = FloatingLeaf({-24, 5}, {0, 0});
    Leaf* kept = FloatingLeaf({-26, 5}, {0, 0});
    Leaf* shapeless = FloatingLeaf({-28, 5}, {0, 0});
    Frames(1);
    PortalCatcher* catcher = a->Catcher();
    for (Leaf* l : {destroyed, disabled, moved, kept, shapeless}) catcher->IgnoreLeafUntilReEnter(l);
    catcher->IgnoreLeafUntilReEnter(kept);
    ASSERT_EQ(catcher->IgnoredCount(), 5u) << "a leaf is listed once";

    world.Destroy(shapeless->gameObject().GetComponent<Collider2D>()); // the leaf lives on without it
    Frames(1);
    EXPECT_EQ(catcher->IgnoredCount(), 4u);
    EXPECT_FALSE(catcher->Ignores(shapeless));

    destroyed->DestroySelf(0);
    Frames(1);
    EXPECT_EQ(catcher->IgnoredCount(), 3u);
    disabled->gameObject().GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(catcher->IgnoredCount(), 2u);
    EXPECT_FALSE(catcher->Ignores(disabled));
    moved->Dynamics()->ExcludeFromWindSimulation(); // LeafNoWind never meets the catcher
    Step(1);
    EXPECT_EQ(catcher->IgnoredCount(), 1u);
    EXPECT_FALSE(catcher->Ignores(moved));
    EXPECT_TRUE(catcher->Ignores(kept));

    // A new leaf made where the destroyed one was is judged on its own.
    Leaf* fresh = FloatingLeaf({-20, 5}, {0.5f, 0});
    Frames(1);
    BodyOf(fresh)->SetVelocity({0.5f, 0});
    EXPECT_TRUE(catcher->CheckIfToCatchLeafInstance(fresh));
    // The one still listed passes once, then is judged normally.
    BodyOf(kept)->SetVelocity({0.5f, 0});
    EXPECT_FALSE(catcher->CheckIfToCatchLeafInstance(kept));
    EXPECT_TRUE(catcher->CheckIfToCatchLeafInstance(kept));
}

// A leaf shot out of B drops into the real pit and is counted once, like any leaf.
TEST_F(PortalTest, PortalLaunchedLeafLandingInThePitIsCountedOnce) {
    int raised = 0;
    auto* collected = AssetDatabase::Get().Load<ZelmLib::Core::EventSO>("data/channels/leafCollected");
    ASSERT_NE(collected, nullptr);
    collected->RegisterAction(this, "count", [&raised] { ++raised; });
    const float pitX = 12;
    Ground({pitX - 7.6f, -1}, {10, 2});
    Ground({pitX + 6.6f, -1}, {10, 2});
    ASSERT_NE(Spawn("templates/Game/Pit", {pitX, 0, 0}), nullptr);
    Leaf* far = SpawnLeaf({pitX + 8, 0.3f}); // the level has more than one leaf
    MakePair({0, 0, 0}, {pitX - 1.7f, 0, 0});
    Frames(2);
    ASSERT_EQ(Pit::CollectedLeavesCount, 0);
    // A real leaf (its weight and drag) tossed into A.
    Leaf* leaf = SpawnLeaf({-0.95f, 1.0f});
    BodyOf(leaf)->SetVelocity({3, 0});
    Seconds(0.3f);
    ASSERT_TRUE(Caught(leaf));
    Handle<Leaf> taken(leaf);
    Seconds(4);
    EXPECT_EQ(Pit::CollectedLeavesCount, 1);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(taken) << "the pit took it in";
    EXPECT_EQ(far->CurrentState(), Leaf::State::Default);
    collected->UnregisterAction(this, "count");
}

// Two captures 0.1 s apart: one pulse, held 0.3 s after the second, and one start of the sound.
TEST_F(PortalTest, QuickCapturesMakeOnePulseAndOneSound) {
    MakePair();
    Frames(1);
    PortalVisual* vis = a->visual.Get();
    Transform& look = vis->visual->transform();
    AudioSource* src = a->portalAudio->audioSource.Get();
    Leaf* first = FloatingLeaf({-20, 5}, {0, 0});
    Leaf* second = FloatingLeaf({-22, 5}, {0, 0});
    Frames(1);
    a->OnCatcherLeafCapture(first);
    EXPECT_FALSE(vis->Idle());
    ASSERT_TRUE(src->IsPlaying());
    Frames(5); // 0.1 s: the attack is done
    EXPECT_NEAR(look.LocalScale().x, vis->captureScale.x, 1e-3f);
    EXPECT_NEAR(look.LocalScale().y, vis->captureScale.y, 1e-3f);
    float played = src->PlaybackTime();
    EXPECT_GT(played, 0.05f);
    a->OnCatcherLeafCapture(second);
    EXPECT_GE(src->PlaybackTime(), played) << "inside the minimum period: not restarted";
    EXPECT_NEAR(vis->CountdownToIdle(), vis->scaleAttack + vis->scaleSustain, 1e-5f) << "the hold starts again";
    Frames(1);
    EXPECT_NEAR(look.LocalScale().x, vis->captureScale.x, 1e-3f) << "no new attack";
    Frames(12); // 0.26 s after the second capture: still held
    EXPECT_FALSE(vis->Idle());
    EXPECT_NEAR(look.LocalScale().y, vis->captureScale.y, 1e-3f);
    Frames(3); // past 0.3 s: released
    EXPECT_TRUE(vis->Idle());
    Frames(16); // the 0.3 s release
    EXPECT_NEAR(look.LocalScale().x, 1.f, 1e-3f);
    EXPECT_NEAR(look.LocalScale().y, 1.f, 1e-3f);

    // Past the minimum period a new capture starts the sound again.
    a->portalAudio->PlayAttempt();
    EXPECT_LT(src->PlaybackTime(), 0.05f);
}

TEST_F(PortalTest, UnlinkedPortalComplainsAndSendsTheLeafBackOutOfItself) {
    LogCapture logs;
    Portal* lone = MakePortal("Lonely", {0, 0, 0}, false);
    ASSERT_NE(lone, nullptr);
    Leaf* leaf = FloatingLeaf({-1.4f, 1.0f}, {2, 0});
    Seconds(1.2f);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Lonely does not have assigned linkedPortal property!")) << logs.Dump();
    EXPECT_EQ(logs.Count("Portal 'Lonely': launched a leaf"), 1);
    EXPECT_FALSE(Caught(leaf));
    EXPECT_LT(Pos(leaf).x, -1.5f) << "out of its own mouth, leftwards";
}

} // namespace

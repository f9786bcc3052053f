#include "PhysicsFixture.h"
#include <algorithm>

using namespace physics_test;

namespace {
// Compresses "a, a, a, b" to "a x3, b" so sequences read at a glance in failures.
std::vector<std::string> Runs(const std::vector<std::string>& v) {
    std::vector<std::string> out;
    for (size_t i = 0; i < v.size();) {
        size_t j = i;
        while (j < v.size() && v[j] == v[i]) ++j;
        out.push_back(j - i > 1 ? v[i] + " x" + std::to_string(j - i) : v[i]);
        i = j;
    }
    return out;
}
} // namespace

TEST_F(PhysicsTest, TriggerBeginStayEndInOrderOnBothSides) {
    GameObject* zone = StaticBox("Zone", {0, 0}, {2, 2}, true);
    GameObject* ball = Ball("Ball", {-3, 0}, 0.25f, 0.f);
    ball->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
    Listen(zone);
    Listen(ball);
    Step(80); // 8 world units: in and out again

    auto z = EventsOf("Zone");
    ASSERT_GE(z.size(), 3u);
    EXPECT_EQ(z.front(), "Zone.tbegin:Ball");
    EXPECT_EQ(z.back(), "Zone.tend:Ball");
    for (size_t i = 1; i + 1 < z.size(); ++i) EXPECT_EQ(z[i], "Zone.tstay:Ball") << i;
    // Inside for 2.5 units at 5 units/s: about 25 steps, one stay per step.
    EXPECT_NEAR(static_cast<int>(z.size()) - 2, 24, 2);
    auto b = EventsOf("Ball");
    ASSERT_EQ(b.size(), z.size());
    EXPECT_EQ(b.front(), "Ball.tbegin:Zone");
    EXPECT_EQ(b.back(), "Ball.tend:Zone");
    // Each step's stay comes once per side, and the ball hears the pair in the same step as the zone.
    for (size_t i = 0; i < log.size(); i += 2) {
        EXPECT_EQ(log[i].substr(log[i].find('@')), log[i + 1].substr(log[i + 1].find('@')));
    }
}

TEST_F(PhysicsTest, TriggerVersusTriggerIsReported) {
    // A trigger on a moving body (the blower's airstream) meets a static trigger (a candle).
    GameObject* candle = StaticBox("Candle", {0, 0}, {0.5f, 0.5f}, true);
    GameObject* kelo = Make("Kelo", {-2, 0});
    auto* rb = kelo->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    GameObject* air = Make("Air", {1, 0}, &kelo->transform());
    auto* airBox = air->AddComponent<BoxCollider2D>();
    airBox->SetIsTrigger(true);
    Listen(candle);
    Listen(kelo);
    Step(3);
    EXPECT_TRUE(log.empty());
    rb->SetVelocity({4, 0});
    Step(15);
    EXPECT_EQ(Count("Candle.tbegin:Air"), 1);
    // The body's object hears what its child collider meets.
    EXPECT_EQ(Count("Kelo.tbegin:Candle"), 1);
    EXPECT_GT(Count("Kelo.tstay:Candle"), 0);
}

TEST_F(PhysicsTest, StayFiresOncePerStepPerTouchingColliderPair) {
    GameObject* zone = StaticBox("Zone", {0, 0}, {4, 4}, true);
    GameObject* body = Make("Body", {0, 0});
    body->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    for (float x : {-0.5f, 0.5f}) Make("Blade", {x, 0}, &body->transform())->AddComponent<CircleCollider2D>();
    Listen(zone);
    Listen(body);
    Step(2);
    log.clear();
    Step(10);
    EXPECT_EQ(Count("Zone.tstay:Blade"), 20);
    EXPECT_EQ(Count("Body.tstay:Zone"), 20);
    EXPECT_EQ(log.size(), 40u);
}

TEST_F(PhysicsTest, SleepingBodyInTriggerKeepsGettingStay) {
    GameObject* zone = StaticBox("Zone", {0, 0}, {4, 4}, true);
    GameObject* leaf = Ball("Leaf", {0, 0}, 0.25f, 0.f);
    Listen(zone);
    Step(60);
    EXPECT_TRUE(leaf->GetComponent<Rigidbody2D>()->IsSleeping());
    log.clear();
    Step(10);
    EXPECT_EQ(Count("Zone.tstay:Leaf"), 10);
}

TEST_F(PhysicsTest, LayerChangeMidContactEndsThePairAndReturningBeginsIt) {
    // The settings file keeps the wind-exclusion layer out of the air triggers.
    int leafLayer = LayerMask::NameToLayer("Leaf");
    int noWind = LayerMask::NameToLayer("LeafNoWind");
    int airstream = LayerMask::NameToLayer("Airstream");
    ASSERT_GE(leafLayer, 0);
    ASSERT_GE(noWind, 0);
    ASSERT_GE(airstream, 0);
    ASSERT_TRUE(PhysicsSettings2D::Get().LayersCollide(leafLayer, airstream));
    ASSERT_FALSE(PhysicsSettings2D::Get().LayersCollide(noWind, airstream));

    GameObject* air = StaticBox("Air", {0, 0}, {3, 3}, true);
    air->SetLayer(airstream);
    GameObject* leaf = Ball("Leaf", {0, 0}, 0.25f, 0.f);
    leaf->SetLayer(leafLayer);
    Listen(air);
    Listen(leaf);
    Step(40); // asleep by now, still inside
    ASSERT_TRUE(leaf->GetComponent<Rigidbody2D>()->IsSleeping());
    ASSERT_EQ(Count("Air.tbegin:Leaf"), 1);

    log.clear();
    leaf->SetLayer(noWind);
    Step(1);
    // Ended on both sides in the very next step, with no stay before it.
    EXPECT_EQ(log, (std::vector<std::string>{"Air.tend:Leaf@41", "Leaf.tend:Air@41"}));
    Step(5);
    EXPECT_EQ(log.size(), 2u);

    log.clear();
    leaf->SetLayer(leafLayer);
    Step(3);
    EXPECT_EQ(Count("Air.tbegin:Leaf"), 1);
    EXPECT_EQ(Count("Leaf.tbegin:Air"), 1);
    EXPECT_EQ(Count("Air.tend"), 0);

    // A layer change to another layer that still meets the trigger changes nothing.
    log.clear();
    leaf->SetLayer(0);
    Step(2);
    EXPECT_EQ(Runs(EventsOf("Air")), (std::vector<std::string>{"Air.tstay:Leaf x2"}));
}

TEST_F(PhysicsTest, EnablingATriggerReportsWhatIsAlreadyInsideAndDisablingEndsIt) {
    GameObject* strike = StaticBox("Strike", {0, 0}, {4, 4}, true);
    auto* box = strike->GetComponent<BoxCollider2D>();
    box->SetEnabled(false);
    GameObject* ground = StaticBox("Ground", {0, -1.5f}, {10, 1});
    (void)ground;
    Ball("LeafA", {-1, -0.75f});
    Ball("LeafB", {1, -0.75f});
    Listen(strike);
    Step(60); // the leaves settle and sleep on the ground
    EXPECT_TRUE(world.FindObjectByName("LeafA")->GetComponent<Rigidbody2D>()->IsSleeping());
    EXPECT_TRUE(log.empty());

    box->SetEnabled(true);
    Step(2);
    EXPECT_EQ(Count("Strike.tbegin:LeafA"), 1);
    EXPECT_EQ(Count("Strike.tbegin:LeafB"), 1);

    log.clear();
    box->SetEnabled(false);
    Step(1);
    std::vector<std::string> ends = EventsOf("Strike");
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<std::string>{"Strike.tend:LeafA", "Strike.tend:LeafB"}));
}

TEST_F(PhysicsTest, RemovedLidWakesTheLeavesRestingOnIt) {
    GameObject* lid = StaticBox("Lid", {0, 0}, {4, 0.5f});
    GameObject* leaf = Ball("Leaf", {0, 0.5f});
    Step(60);
    ASSERT_TRUE(leaf->GetComponent<Rigidbody2D>()->IsSleeping());
    float y = leaf->transform().Position().y;
    lid->GetComponent<BoxCollider2D>()->SetEnabled(false);
    Step(20);
    EXPECT_LT(leaf->transform().Position().y, y - 0.5f);
}

TEST_F(PhysicsTest, SolidContactGivesPointsNormalAndApproachVelocity) {
    GameObject* ground = StaticBox("Ground", {0, -0.5f}, {10, 1});
    GameObject* ball = Ball("Ball", {0, 2});
    auto* rg = Listen(ground);
    auto* rb = Listen(ball);
    int contacts = -1;
    rb->onContactBegin = [&](const Collision2D& c) {
        contacts = c.ContactCount();
        EXPECT_EQ(c.ownCollider, ball->GetComponent<Collider2D>());
        EXPECT_EQ(c.rigidbody, nullptr); // the ground is static
        EXPECT_EQ(&c.gameObject(), ground);
        if (contacts > 0) {
            EXPECT_NEAR(c.GetContact(0).point.y, 0.f, 0.05f);
        }
    };
    Step(60);
    ASSERT_EQ(rb->begins.size(), 1u);
    EXPECT_GE(contacts, 1);
    EXPECT_NEAR(rb->beginNormals[0].x, 0.f, 1e-3f);
    EXPECT_NEAR(rb->beginNormals[0].y, 1.f, 1e-3f); // into the ball
    ASSERT_EQ(rg->beginNormals.size(), 1u);
    EXPECT_NEAR(rg->beginNormals[0].y, -1.f, 1e-3f); // into the ground
    // Fell about 1.75 units: approach speed near sqrt(2 g h), seen before the impact was resolved.
    EXPECT_GT(rb->begins[0].relativeVelocity.y, 5.f);
    EXPECT_NEAR(rg->begins[0].relativeVelocity.y, -rb->begins[0].relativeVelocity.y, 1e-4f);
    EXPECT_GT(Count("Ball.cstay:Ground"), 10);
}

TEST_F(PhysicsTest, DestroyAndCreateInsideContactHandlers) {
    GameObject* ground = StaticBox("Ground", {0, -0.5f}, {20, 1});
    auto* rg = Listen(ground);
    GameObject* a = Ball("A", {-2, 2});
    GameObject* b = Ball("B", {2, 0.3f}); // lands first
    Listen(b);
    GameObject* spawned = nullptr;
    // The ground destroys A when A lands, disables B's collider at once, and drops a new ball.
    rg->onContactBegin = [&](const Collision2D& c) {
        if (&c.gameObject() == a) {
            world.Destroy(a);
            b->GetComponent<Collider2D>()->SetEnabled(false);
            spawned = Ball("Spawned", {0, 3});
            Listen(spawned);
        }
    };
    for (int i = 0; i < 120; ++i) world.Tick(0.02f);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(world.FindObjectByName("A"), nullptr);
    // A's end came when it was destroyed; B's when its collider left, after the next step.
    EXPECT_EQ(Count("Ground.cbegin:B"), 1);
    EXPECT_EQ(Count("Ground.cend:A"), 1);
    EXPECT_EQ(Count("Ground.cend:B"), 1);
    EXPECT_EQ(Count("B.cend:Ground"), 1);
    // The ball made in the handler is simulated and lands.
    EXPECT_EQ(Count("Spawned.cbegin:Ground"), 1);
    EXPECT_NEAR(spawned->transform().Position().y, 0.25f, 0.03f);
}

TEST_F(PhysicsTest, DestroyingTheOtherSideInsideStayEndsIt) {
    GameObject* zone = StaticBox("Zone", {0, 0}, {6, 6}, true);
    auto* rz = Listen(zone);
    for (int i = 0; i < 5; ++i) Ball("Leaf" + std::to_string(i), {-2.f + i, 0}, 0.25f, 0.f);
    int burnt = 0;
    Handle<GameObject> last(world.FindObjectByName("Leaf4"));
    // Burns every leaf it meets and switches the last one off, from inside the same delivery.
    rz->onTriggerStay = [&](Collider2D& other) {
        world.Destroy(&other.gameObject());
        if (last) last->SetActive(false);
        ++burnt;
    };
    for (int i = 0; i < 10; ++i) world.Tick(0.02f);
    EXPECT_EQ(world.FindObjectsOfType<Rigidbody2D>().size(), 0u);
    EXPECT_EQ(Count("Zone.tbegin"), 5);
    EXPECT_EQ(Count("Zone.tend"), 5);
    EXPECT_GE(burnt, 4);
}

TEST_F(PhysicsTest, DeactivatingRemovesBodiesAndReactivatingRestoresThem) {
    StaticBox("Ground", {0, -0.5f}, {20, 1});
    GameObject* ball = Ball("Ball", {0, 0.25f});
    Listen(ball);
    Step(20);
    ASSERT_EQ(Count("Ball.cbegin:Ground"), 1);
    ball->SetActive(false);
    EXPECT_FALSE(ball->GetComponent<Rigidbody2D>()->Simulated());
    EXPECT_EQ(Physics().SimulatedBodyCount(), 1); // the ground's
    ball->transform().SetPosition({3, 2, 0});
    ball->SetActive(true);
    Step(60);
    EXPECT_NEAR(ball->transform().Position().x, 3.f, 1e-3f);
    EXPECT_NEAR(ball->transform().Position().y, 0.25f, 0.03f);
    EXPECT_EQ(Count("Ball.cbegin:Ground"), 2);
}

TEST_F(PhysicsTest, TriggerToggleWhileTouchingSwitchesKindOfEvents) {
    GameObject* zone = StaticBox("Zone", {0, 0}, {4, 0.5f});
    GameObject* ball = Ball("Ball", {0, 0.5f});
    Listen(ball);
    Step(30);
    ASSERT_EQ(Count("Ball.cbegin:Zone"), 1);
    log.clear();
    zone->GetComponent<Collider2D>()->SetIsTrigger(true);
    Step(1);
    EXPECT_EQ(EventsOf("Ball"), (std::vector<std::string>{"Ball.cend:Zone", "Ball.tbegin:Zone"}));
    Step(40); // falls through the trigger and leaves it
    EXPECT_EQ(Count("Ball.tend:Zone"), 1);
}

TEST_F(PhysicsTest, PairRemovedBeforeItsBeginWasDeliveredStaysSilent) {
    GameObject* ground = StaticBox("Ground", {0, -0.5f}, {20, 1});
    auto* rg = Listen(ground);
    GameObject* a = Ball("A", {-2, 1});
    GameObject* b = Ball("B", {2, 1}); // lands in the same step as A, delivered after it
    rg->onContactBegin = [&](const Collision2D& c) {
        if (&c.gameObject() == a) b->GetComponent<Collider2D>()->SetEnabled(false);
    };
    Step(40);
    EXPECT_EQ(Count("Ground.cbegin:A"), 1);
    // B never began for anyone, so nobody hears it end either.
    EXPECT_EQ(Count("Ground.cbegin:B") + Count("Ground.cend:B"), 0);
}

TEST_F(PhysicsTest, RebuildingACollidersGeometryKeepsItsPairs) {
    // A leaf shrinking and growing inside an airstream (a scale tween) stays in it throughout.
    GameObject* air = StaticBox("Air", {0, 0}, {4, 4}, true);
    GameObject* leaf = Ball("Leaf", {0, 0}, 0.25f, 0.f);
    Listen(air);
    Step(3);
    ASSERT_EQ(Count("Air.tbegin:Leaf"), 1);
    log.clear();
    for (int i = 0; i < 20; ++i) {
        float s = 1.f - 0.05f * static_cast<float>(i);
        leaf->transform().SetLocalScale({s, s, 1});
        air->GetComponent<BoxCollider2D>()->SetSize({4.f + 0.01f * i, 4});
        Step(1);
    }
    EXPECT_EQ(Runs(EventsOf("Air")), (std::vector<std::string>{"Air.tstay:Leaf x20"}));
}

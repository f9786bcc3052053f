#include "Engine/Core/Mathf.h"
#include "Engine/Physics2D/CapsuleCollider2D.h"
#include "Engine/Physics2D/EdgeCollider2D.h"
#include "Engine/Physics2D/PolygonCollider2D.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "PhysicsFixture.h"

using namespace physics_test;

TEST_F(PhysicsTest, FallingBodyWritesItsPoseToTheTransform) {
    GameObject* ball = Ball("Ball", {0, 10});
    Step(50); // one second of free fall
    Vec3 p = ball->transform().Position();
    EXPECT_NEAR(p.y, 10.f - 0.5f * 9.81f, 0.15f);
    EXPECT_EQ(p.y, ball->GetComponent<Rigidbody2D>()->Position().y);
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBody) {
    GameObject* ball = Ball("Ball", {0, 0}, 0.25f, 0.f);
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetVelocity({1, 0});
    Step(5);
    ball->transform().SetPosition({7, 3, 2});
    ball->transform().SetEulerAngles({0, 0, 30});
    Step(1);
    EXPECT_NEAR(rb->Position().x, 7.02f, 1e-4f); // teleported, then one step at 1 unit/s
    EXPECT_NEAR(rb->Position().y, 3.f, 1e-4f);
    EXPECT_NEAR(rb->Rotation(), 30.f, 1e-3f);
    EXPECT_EQ(ball->transform().Position().z, 2.f); // depth is the transform's own
    EXPECT_NEAR(rb->Velocity().x, 1.f, 1e-5f);
}

TEST_F(PhysicsTest, KinematicSwitchKeepsTheBodyWhereItIs) {
    GameObject* leaf = Ball("Leaf", {0, 10});
    auto* rb = leaf->GetComponent<Rigidbody2D>();
    Step(20);
    // A move of the transform just before the switch is where the body stays.
    leaf->transform().SetPosition({2, 5, 0});
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
    EXPECT_EQ(rb->Position(), (Vec2{2, 5}));
    rb->AddForce({100, 100});                   // ignored while kinematic
    rb->AddForce({5, 5}, ForceMode2D::Impulse); // so is this
    Step(50);
    EXPECT_EQ(rb->Position(), (Vec2{2, 5}));
    EXPECT_EQ(leaf->transform().Position().x, 2.f);
    EXPECT_EQ(leaf->transform().Position().y, 5.f);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    EXPECT_EQ(rb->Position(), (Vec2{2, 5}));
    Step(25);
    EXPECT_LT(rb->Position().y, 4.f);
    EXPECT_NEAR(rb->Position().x, 2.f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicMovePositionReachesTheTargetInOneStep) {
    GameObject* p = Make("Patrol", {0, 0});
    auto* rb = p->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    p->AddComponent<BoxCollider2D>();
    rb->MovePosition({1, 0.5f});
    Step(1);
    EXPECT_NEAR(rb->Position().x, 1.f, 1e-5f);
    EXPECT_NEAR(rb->Position().y, 0.5f, 1e-5f);
    Step(3);
    EXPECT_NEAR(rb->Position().x, 1.f, 1e-5f); // the move velocity does not linger
}

TEST_F(PhysicsTest, VelocityAngularVelocityMassAndImpulses) {
    GameObject* go = Ball("Body", {0, 0}, 0.5f, 0.f);
    auto* rb = go->GetComponent<Rigidbody2D>();
    rb->SetAngularDrag(0);
    rb->SetMass(2);
    EXPECT_FLOAT_EQ(rb->Mass(), 2.f);
    rb->AddForce({4, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->Velocity().x, 2.f, 1e-5f);
    // Degrees per second in, degrees out.
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(90);
    Step(50);
    EXPECT_NEAR(rb->Rotation(), 90.f, 0.1f);
    EXPECT_NEAR(go->transform().EulerAngles().z, 90.f, 0.1f);
    EXPECT_NEAR(rb->AngularVelocity(), 90.f, 1e-3f);
    // Continuous force over one second gives force/mass of velocity.
    rb->SetAngularVelocity(0);
    for (int i = 0; i < 50; ++i) {
        rb->AddForce({0, 2});
        Step(1);
    }
    EXPECT_NEAR(rb->Velocity().y, 1.f, 1e-3f);
    // Drag slows, gravity scale pulls.
    rb->SetDrag(5);
    Step(50);
    EXPECT_LT(rb->Velocity().y, 0.01f);
    rb->SetDrag(0);
    rb->SetGravityScale(2);
    rb->SetVelocity({0, 0});
    Step(50);
    EXPECT_NEAR(rb->Velocity().y, -2 * 9.81f, 0.05f);
}

// A body made this frame has its mass only from its first step on; an impulse given before then (a
// projectile launched as it is made) must still count with the body's mass, not be lost.
TEST_F(PhysicsTest, ImpulsesOnABodyMadeThisFrameCountWithItsMass) {
    GameObject* go = Make("Shot", {0, 0});
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    go->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    rb->AddForce({4, 0}, ForceMode2D::Impulse);
    rb->AddTorque(1, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->Velocity().x, 4.f, 1e-5f);
    // A disc of mass 1 and radius 0.5: I = m r^2 / 2 = 0.125, so 1 of angular impulse gives 8 rad/s.
    EXPECT_NEAR(rb->AngularVelocity(), 8.f * Mathf::Rad2Deg, 1e-2f);
    Step(1);
    EXPECT_NEAR(rb->Position().x, 0.08f, 1e-5f);
}

TEST_F(PhysicsTest, CentreOfMassSetOffCentreMakesAHangingBodyTurn) {
    GameObject* go = Make("Deco", {0, 0});
    auto* rb = go->AddComponent<Rigidbody2D>();
    go->AddComponent<BoxCollider2D>()->SetSize({2, 0.2f});
    rb->SetCenterOfMass({0.5f, 0});
    EXPECT_NEAR(rb->CenterOfMass().x, 0.5f, 1e-5f);
    EXPECT_NEAR(rb->WorldCenterOfMass().x, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(rb->Mass(), 1.f);
    // An upward impulse at the origin, half a unit left of the centre, turns it clockwise:
    // w = r x J / I with I of a 2 x 0.2 box of mass 1 about its centre.
    rb->AddForceAtPosition({0, 10}, {0, 0}, ForceMode2D::Impulse);
    float inertia = (4.f + 0.04f) / 12.f;
    EXPECT_NEAR(rb->Inertia(), inertia, 1e-4f);
    EXPECT_NEAR(rb->AngularVelocity(), -0.5f * 10.f / inertia * Mathf::Rad2Deg, 0.5f);
    EXPECT_NEAR(rb->Velocity().y, 10.f, 1e-4f);
}

TEST_F(PhysicsTest, ChildCollidersJoinTheParentBody) {
    StaticBox("Ground", {0, -0.5f}, {20, 1});
    GameObject* kelo = Make("Kelo", {0, 3});
    auto* rb = kelo->AddComponent<Rigidbody2D>();
    rb->SetFreezeRotation(true);
    GameObject* feet = Make("Feet", {0, -1}, &kelo->transform());
    auto* feetBox = feet->AddComponent<BoxCollider2D>();
    GameObject* airstream = Make("Air", {1.5f, 0}, &kelo->transform());
    auto* air = airstream->AddComponent<BoxCollider2D>();
    air->SetIsTrigger(true);
    Listen(kelo);
    Listen(feet);
    Step(100);
    EXPECT_EQ(feetBox->AttachedRigidbody(), rb);
    EXPECT_EQ(air->AttachedRigidbody(), rb);
    // The feet's bottom rests on the ground: the body sits a unit above the feet's centre.
    EXPECT_NEAR(feet->transform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(kelo->transform().Position().y, 1.5f, 0.03f);
    EXPECT_EQ(Count("Kelo.cbegin:Ground"), 1);
    EXPECT_EQ(Count("Feet.cbegin:Ground"), 1);
    EXPECT_EQ(Physics().SimulatedBodyCount(), 2); // Kelo's and the ground's: no extra bodies
    // The mass is the body's, however many colliders it has.
    EXPECT_FLOAT_EQ(rb->Mass(), 1.f);

    // Turning the child re-poses its collider on the body.
    Vec2 lo, hi;
    air->Bounds(lo, hi);
    EXPECT_GT(lo.x, 0.9f);
    airstream->transform().SetLocalPosition({0, 0, 0});
    airstream->transform().SetLocalEulerAngles({0, 0, 90});
    airstream->transform().SetLocalScale({3, 1, 1});
    Step(1);
    air->Bounds(lo, hi);
    EXPECT_NEAR(hi.x - lo.x, 1.f, 0.05f); // 3 wide in its own frame, turned upright
    EXPECT_NEAR(hi.y - lo.y, 3.f, 0.05f);
}

TEST_F(PhysicsTest, ColliderScaledTowardZeroKeepsWorking) {
    StaticBox("Ground", {0, -0.5f}, {20, 1});
    GameObject* leaf = Make("Leaf", {0, 1});
    auto* rb = leaf->AddComponent<Rigidbody2D>();
    auto* poly = leaf->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{-0.3f, -0.1f}, {0.3f, -0.1f}, {0.2f, 0.1f}, {-0.2f, 0.1f}});
    Step(40);
    for (float s : {0.5f, 0.01f, 0.0001f, 0.f, 1.f}) {
        leaf->transform().SetLocalScale({s, s, 1});
        Step(2);
        EXPECT_TRUE(poly->InSimulation()) << s;
        Vec2 lo, hi;
        poly->Bounds(lo, hi);
        EXPECT_LE(hi.x - lo.x, 0.6f * std::max(s, 0.f) + 0.03f) << s;
        EXPECT_FLOAT_EQ(rb->Mass(), 1.f) << s;
    }
    Step(40);
    EXPECT_NEAR(leaf->transform().Position().y, 0.1f, 0.03f); // back to full size, resting
}

TEST_F(PhysicsTest, EveryShapeRestsOnAnEdgeAtItsOwnHeight) {
    GameObject* ground = Make("Ground", {0, 0});
    ground->AddComponent<EdgeCollider2D>()->SetPoints({{-50, 0}, {0, 0}, {50, 0}});
    struct Case {
        const char* name;
        std::function<void(GameObject*)> add;
        float restY;
    };
    std::vector<Case> cases = {
        {"box",
         [](GameObject* g) {
             g->AddComponent<BoxCollider2D>()->SetSize({1, 0.6f});
         },
         0.3f},
        {"circle", [](GameObject* g) { g->AddComponent<CircleCollider2D>()->SetRadius(0.4f); }, 0.4f},
        {"capsule",
         [](GameObject* g) {
             g->AddComponent<CapsuleCollider2D>()->SetSize({0.5f, 1.5f});
         },
         0.75f},
        {"triangle",
         [](GameObject* g) {
             g->AddComponent<PolygonCollider2D>()->SetPoints({{-0.5f, -0.2f}, {0.5f, -0.2f}, {0, 0.6f}});
         },
         0.2f},
        {"concave L",
         [](GameObject* g) {
             g->AddComponent<PolygonCollider2D>()->SetPoints(
                 {{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}});
         },
         0.f},
        {"offset box",
         [](GameObject* g) {
             auto* b = g->AddComponent<BoxCollider2D>();
             b->SetOffset({0, -1});
         },
         1.5f},
    };
    float x = -40;
    std::vector<GameObject*> bodies;
    for (auto& c : cases) {
        GameObject* g = Make(c.name, {x, 3});
        g->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
        c.add(g);
        bodies.push_back(g);
        x += 8;
    }
    Step(150);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(bodies[i]->transform().Position().y, cases[i].restY, 0.03f) << cases[i].name;
}

TEST_F(PhysicsTest, ComponentsAreAuthoredFromSceneFields) {
    struct Case {
        const char* type;
        const char* json;
    };
    // Each type is known by name and reads its fields.
    std::vector<Case> cases = {
        {"Rigidbody2D", R"({"bodyType": 1, "mass": 3, "gravityScale": 0.5, "drag": 1, "angularDrag": 2,
                            "freezeRotation": true})"},
        {"BoxCollider2D", R"({"isTrigger": true, "size": [2, 3], "offset": [1, 0]})"},
        {"CircleCollider2D", R"({"radius": 2})"},
        {"CapsuleCollider2D", R"({"size": [1, 2], "direction": 1})"},
        {"PolygonCollider2D", R"({"points": [[0, 0], [1, 0], [0, 1]]})"},
        {"EdgeCollider2D", R"({"points": [[0, 0], [1, 0]], "edgeRadius": 0.1, "loop": false})"},
        {"HingeJoint2D", R"({"anchor": [0, 1], "useLimits": true, "lowerAngle": -10, "upperAngle": 10})"},
    };
    for (auto& c : cases) {
        auto comp = TypeRegistry::CreateComponent(c.type);
        ASSERT_TRUE(comp) << c.type;
        Json j = Json::parse(c.json);
        Archive ar(Archive::Mode::Read, &j, nullptr, "test");
        comp->Reflect(ar);
        EXPECT_EQ(ar.FieldsRead(), static_cast<int>(j.size())) << c.type;
    }
    auto rb = TypeRegistry::CreateComponent("Rigidbody2D");
    Json j = Json::parse(cases[0].json);
    Archive ar(Archive::Mode::Read, &j, nullptr, "test");
    rb->Reflect(ar);
    auto* r = static_cast<Rigidbody2D*>(rb.get());
    EXPECT_EQ(r->BodyType(), RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(r->GravityScale(), 0.5f);
    EXPECT_TRUE(r->FreezeRotation());
}

/*
 * Exercises the static query functions, the layer masks and the collision matrix against small
 * hand-placed worlds whose answers can be worked out on paper. Most tests place objects and query
 * them with no step in between, so they also rely on queries seeing freshly created colliders.
 * Only the collision matrix test runs the simulation, because it is about contacts and not
 * queries. Layers are looked up by name, except where the numbering itself is what is tested.
 */
#include "Engine/Physics2D/EdgeCollider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Reflection/Json.h"
#include "PhysicsFixture.h"
#include <cmath>

using namespace physics_test;

TEST_F(PhysicsTest, RaycastGivesPointNormalAndDistance) {
    StaticBox("Box", {5, 0}, {2, 2});
    Make("Circle", {0, 5})->AddComponent<CircleCollider2D>()->SetRadius(1);
    // A 2x2 square turned by 45 degrees has its corners sqrt(2) from the centre, so its rightmost
    // point is at x = -5 + 1.414 = -3.586.
    GameObject* diamond = StaticBox("Diamond", {-5, 0}, {2, 2});
    diamond->transform().SetEulerAngles({0, 0, 45});
    Make("Floor", {0, -2})->AddComponent<EdgeCollider2D>()->SetPoints({{-10, 0}, {10, 0}});
    const float r2 = std::sqrt(2.f);
    struct Case {
        Vec2 origin, dir;
        float maxDistance;
        const char* hit; // nullptr: nothing
        float distance;
        Vec2 normal;
    };
    // The Diamond ray at y = 0.5 meets the upper right face, where (x + 5) + y = sqrt(2). That
    // gives x = -4.086, a distance of 5.5 - 1.414, and a normal pointing up and right. The Box
    // face is at 5 - 1 = 4, which a reach of 3.9 just misses.
    std::vector<Case> cases = {
        {{0, 0}, {1, 0}, 100, "Box", 4.f, {-1, 0}},
        {{0, 0}, {3, 0}, 100, "Box", 4.f, {-1, 0}}, // direction need not be unit
        {{0, 0}, {0, 1}, 100, "Circle", 4.f, {0, -1}},
        {{0, 0}, {0, -1}, 100, "Floor", 2.f, {0, 1}},
        {{0, -3}, {0, 1}, 100, "Floor", 1.f, {0, -1}}, // edges are two-sided
        {{0, 0.5f}, {-1, 0}, 100, "Diamond", 5.5f - r2, {r2 / 2, r2 / 2}},
        {{0, 0}, {1, 0}, 3.9f, nullptr, 0, {}}, // too short
        {{5, 0}, {1, 0}, 100, nullptr, 0, {}},  // starts inside the box: not a hit
        {{4.5f, 0}, {-1, 0}, 100, "Diamond", 4.5f + 5 - r2 - 5 + 5 - 5, {1, 0}},
    };
    // The last case starts inside the box and looks back: it passes the box and finds the diamond.
    cases.back().distance = 4.5f - (-5 + r2);
    cases.back().normal = {r2 / 2, r2 / 2};
    cases.back().origin = {4.5f, 0.f};
    for (auto& c : cases) {
        RaycastHit2D h = Physics2D::Raycast(c.origin, c.dir, c.maxDistance);
        if (!c.hit) {
            EXPECT_FALSE(h) << c.origin.x << "," << c.origin.y;
            continue;
        }
        ASSERT_TRUE(h) << c.hit;
        EXPECT_EQ(h.collider->gameObject().Name(), c.hit);
        EXPECT_NEAR(h.distance, c.distance, 1e-4f) << c.hit;
        // Distances are in world units along the unit direction. For {3, 0} the box is still 4
        // away, not 4/3, and the hit point is origin + 4 * (1, 0).
        Vec2 dir = c.dir.Normalized();
        EXPECT_NEAR(h.point.x, c.origin.x + dir.x * c.distance, 1e-4f) << c.hit;
        EXPECT_NEAR(h.point.y, c.origin.y + dir.y * c.distance, 1e-4f) << c.hit;
        if (std::string(c.hit) == "Diamond" && c.origin.x > 0 && c.dir.x < 0 && c.origin.y == 0) {
            // Ray along the axis meets the diamond's corner: either face normal is fine.
            EXPECT_NEAR(h.normal.Length(), 1.f, 1e-4f);
        } else {
            EXPECT_NEAR(h.normal.x, c.normal.x, 1e-4f) << c.hit;
            EXPECT_NEAR(h.normal.y, c.normal.y, 1e-4f) << c.hit;
        }
    }
}

// Along the x axis Near covers 1.5 to 2.5, Zone 2.75 to 3.25, Prop 3.5 to 4.5 and Far 5.5 to 6.5.
// Far is created first, so a result in creation order would fail the check on sorting.
TEST_F(PhysicsTest, RaycastAllIsOrderedAndMasksAndTriggersFilter) {
    int ground = LayerMask::NameToLayer("Ground");
    int prop = LayerMask::NameToLayer("Prop");
    StaticBox("Far", {6, 0}, {1, 1})->SetLayer(ground);
    StaticBox("Near", {2, 0}, {1, 1})->SetLayer(ground);
    StaticBox("Prop", {4, 0}, {1, 1})->SetLayer(prop);
    StaticBox("Zone", {3, 0}, {0.5f, 4}, true);
    auto names = [](const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.collider->gameObject().Name());
        return out;
    };
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0})), (std::vector<std::string>{"Near", "Zone", "Prop", "Far"}));
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0}, 100, LayerMask::GetMask({"Ground"}))),
              (std::vector<std::string>{"Near", "Far"}));
    // The ray starts at 2.6, in the gap after Near, so the trigger Zone is the first thing ahead.
    // With triggers switched off the same ray goes on to Prop.
    EXPECT_EQ(Physics2D::Raycast({2.6f, 0}, {1, 0}).collider->gameObject().Name(), "Zone");
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::Raycast({2.6f, 0}, {1, 0}).collider->gameObject().Name(), "Prop");
    // At a height of 1.5 only Zone is there, since it reaches up to y = 2 and the other boxes stop
    // at 0.5.
    EXPECT_EQ(Physics2D::OverlapPoint({3, 1.5f}), nullptr);
    Physics2D::SetQueriesHitTriggers(true);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 1.5f})->gameObject().Name(), "Zone");
    // "Ignore Raycast" is out of the default mask.
    world.FindObjectByName("Near")->SetLayer(2);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider->gameObject().Name(), "Zone");
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100, Physics2D::AllLayers).collider->gameObject().Name(), "Near");
}

TEST_F(PhysicsTest, OverlapQueriesSeeCurrentPositionsAndMasks) {
    int leafLayer = LayerMask::NameToLayer("Leaf");
    GameObject* a = Ball("LeafA", {0, 0}, 0.25f, 0.f);
    GameObject* b = Ball("LeafB", {1, 0}, 0.25f, 0.f);
    GameObject* wall = StaticBox("Wall", {0, 3}, {1, 1});
    a->SetLayer(leafLayer);
    b->SetLayer(leafLayer);
    uint32_t leaves = LayerMask::GetMask({"Leaf"});
    // Each ball's centre is 0.5 from the query centre. A radius of 0.3 plus the ball's 0.25 makes
    // 0.55 and touches both, while 0.2 makes 0.45 and touches neither. The single-result form is
    // expected to give LeafA although the two are equally far.
    EXPECT_EQ(Physics2D::OverlapCircle({0.5f, 0}, 0.3f, leaves), a->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapCircleAll({0.5f, 0}, 0.3f, leaves).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapCircleAll({0.5f, 0}, 0.2f, leaves).size(), 0u);
    // The circle reaches up to y = 3.5 and so overlaps the wall, whose lower face is at 2.5. LeafA
    // is 2 away, beyond 1.5 + 0.25, so the leaf mask finds nothing and the default mask finds just
    // the wall.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 2}, 1.5f, leaves).size(), 0u);
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 2}, 1.5f).size(), 1u);
    // A radius of zero is a point test.
    EXPECT_EQ(Physics2D::OverlapCircle({1, 0}, 0, leaves), b->GetComponent<Collider2D>());
    // A transform moved this frame is where queries find it, before any step.
    wall->transform().SetPosition({10, 10, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 3}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 10}), wall->GetComponent<Collider2D>());
    // A disabled collider is not found.
    b->GetComponent<Collider2D>()->SetEnabled(false);
    // A radius of 0.6 would reach both balls, so a count of one shows that the disabled one was
    // skipped.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0.5f, 0}, 0.6f, leaves).size(), 1u);
}

TEST_F(PhysicsTest, RayIntersectionFromACameraTakesTheNearestByDepth) {
    GameObject* back = StaticBox("Back", {0, 0}, {4, 4});
    // StaticBox places objects at z = 0, so the depth has to be set afterwards.
    back->transform().SetPosition({0, 0, 5});
    GameObject* front = StaticBox("Front", {0, 0}, {1, 1});
    front->transform().SetPosition({0, 0, 1});
    // Starting at z = -10, the ray reaches Front at z = 1 after 11 units and Back at z = 5 after
    // 15. At x = 1.5 it passes beside Front, whose half width is 0.5, but is still within Back's
    // half width of 2. A reach of 5 ends at z = -5, before both.
    auto hit = Physics2D::GetRayIntersection({0.2f, 0.2f, -10}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, front->GetComponent<Collider2D>());
    EXPECT_NEAR(hit.distance, 11.f, 1e-4f);
    EXPECT_EQ(Physics2D::GetRayIntersection({1.5f, 0, -10}, {0, 0, 1}, 100).collider, back->GetComponent<Collider2D>());
    EXPECT_FALSE(Physics2D::GetRayIntersection({0.2f, 0.2f, -10}, {0, 0, 1}, 5));
}

TEST_F(PhysicsTest, LayerMaskHelpersAndFileForms) {
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Player"}), (1u << 8) | (1u << 9));
    EXPECT_EQ(LayerMask::MaskToLayer(1u << 10), 10);
    EXPECT_EQ(LayerMask::MaskToLayer(0), -1);
    EXPECT_EQ(LayerMask::LayerToName(10), "Leaf");
    EXPECT_EQ(LayerMask::MaskToNames((1u << 8) | (1u << 10)), (std::vector<std::string>{"Ground", "Leaf"}));
    struct Rec {
        LayerMask a, b;
        void Reflect(Archive& ar) {
            ar("a", a);
            ar("b", b);
        }
    } rec;
    // A mask can be given as a list of layer names or as a plain number taken as bits: 6 sets
    // layers 1 and 2.
    Json j = Json::parse(R"({"a": ["Ground", "Leaf"], "b": 6})");
    Archive ar(Archive::Mode::Read, &j, nullptr, "test");
    rec.Reflect(ar);
    EXPECT_EQ(rec.a.value, (1u << 8) | (1u << 10));
    EXPECT_EQ(rec.b.value, 6u);
    EXPECT_TRUE(rec.a.Contains(10));
    // The capture has to exist before the read that logs. An unknown name is reported with the
    // archive's context and the field, and the read goes on without throwing.
    LogCapture cap;
    Json bad = Json::parse(R"({"a": ["Nowhere"]})");
    Archive ar2(Archive::Mode::Read, &bad, nullptr, "test");
    rec.Reflect(ar2);
    EXPECT_TRUE(cap.Contains("test: field 'a': unknown layer 'Nowhere'")) << cap.Dump();
}

TEST_F(PhysicsTest, CollisionMatrixFiltersSolidContacts) {
    int a = LayerMask::NameToLayer("Ball");
    int b = LayerMask::NameToLayer("BallReleased");
    StaticBox("Floor", {0, -0.5f}, {10, 1})->SetLayer(a);
    GameObject* ball = Ball("Ball", {0, 1});
    ball->SetLayer(b);
    Physics2D::IgnoreLayerCollision(a, b);
    // The pair is set as (a, b) and read as (b, a), because the matrix has to be symmetric.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(b, a));
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(a) & (1u << b), 0u);
    Step(40);
    EXPECT_LT(ball->transform().Position().y, -1.f); // fell through
    Physics2D::IgnoreLayerCollision(a, b, false);
    ball->transform().SetPosition({0, 1, 0});
    // The fall left the ball with downward speed; it is cleared so the second drop starts from
    // rest. The floor's top is at -0.5 + 0.5 = 0, so the ball settles with its centre one radius
    // up, at 0.25.
    ball->GetComponent<Rigidbody2D>()->SetVelocity({});
    Step(60);
    EXPECT_NEAR(ball->transform().Position().y, 0.25f, 0.03f);
}

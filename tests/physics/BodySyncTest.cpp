#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Scenes/SceneLoader.h"
#include "PhysicsFixture.h"

namespace physics_test {

// Objects as a template makes them: the colliders are not in the simulation yet when the
// object is placed, tuned and launched, all before its first step.
static const char* kTwoLeaves = R"({
  "objects": [
    { "id": 1, "name": "Own", "components": [
        { "type": "Rigidbody2D", "id": 2, "gravityScale": 0.3 },
        { "type": "PolygonCollider2D", "id": 3, "points": [[-0.2, -0.1], [0.2, -0.1], [0.2, 0.1], [-0.2, 0.1]] } ] },
    { "id": 4, "name": "Child", "components": [ { "type": "Rigidbody2D", "id": 5, "gravityScale": 0.3 } ],
      "children": [ { "id": 6, "name": "Shape", "position": [0.5, 0, 0], "components": [
        { "type": "CircleCollider2D", "id": 7, "radius": 0.25 } ] } ] }
  ]
})";

TEST_F(PhysicsTest, BodyPlacedAndTunedBeforeItsFirstStepKeepsItsCollidersOnIt) {
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneLoader::Build(Json::parse(kTwoLeaves), "two leaves", world, nullptr, roots));
    struct Case {
        const char* name;
        Vec2 place, shapeCentre;
    };
    for (Case c : {Case{"Own", {5, 3}, {5, 3}}, Case{"Child", {-4, 2}, {-3.5f, 2}}}) {
        GameObject* go = world.FindObjectByName(c.name);
        go->transform().SetPosition({c.place.x, c.place.y, 0});
        auto* rb = go->GetComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetVelocity({2, 0});
    }
    Step();
    for (Case c : {Case{"Own", {5, 3}, {5, 3}}, Case{"Child", {-4, 2}, {-3.5f, 2}}}) {
        SCOPED_TRACE(c.name);
        GameObject* go = world.FindObjectByName(c.name);
        auto* rb = go->GetComponent<Rigidbody2D>();
        EXPECT_NEAR(go->transform().Position().x, c.place.x + 2 * 0.02f, 1e-4f);
        EXPECT_NEAR(go->transform().Position().y, c.place.y, 1e-4f);
        EXPECT_NEAR(rb->Velocity().x, 2, 1e-4f);
        Vec2 lo, hi;
        go->GetComponentInChildren<Collider2D>()->Bounds(lo, hi);
        EXPECT_NEAR((lo.x + hi.x) / 2, c.shapeCentre.x + 2 * 0.02f, 0.02f);
        EXPECT_NEAR((lo.y + hi.y) / 2, c.shapeCentre.y, 0.02f);
    }
}

} // namespace physics_test

namespace physics_test {

// A moving body writes its pose back every step without re-measuring its colliders; a collider
// moved on its own (relative to the body) in between must still be re-measured.
TEST_F(PhysicsTest, ChildColliderMovedOnAMovingBodyFollowsItsTransform) {
    GameObject* go = Make("body", {0, 10});
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({1, 0});
    rb->SetAngularVelocity(90);
    GameObject* shape = Make("shape", {0.5f, 0}, &go->transform());
    auto* circle = shape->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.1f);
    auto centre = [circle] {
        Vec2 lo, hi;
        circle->Bounds(lo, hi);
        return Vec2{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    };
    for (Vec2 local : {Vec2{0.5f, 0}, Vec2{-0.8f, 0.3f}, Vec2{0, -1.2f}}) {
        SCOPED_TRACE(local.x);
        shape->transform().SetLocalPosition({local.x, local.y, 0});
        Step(5);
        Vec3 want = shape->transform().Position();
        EXPECT_NEAR(centre().x, want.x, 1e-3f);
        EXPECT_NEAR(centre().y, want.y, 1e-3f);
    }
}

} // namespace physics_test

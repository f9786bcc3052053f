/*
 * Checks that bodies built from scene JSON can be moved, retuned and launched before any physics
 * step without losing their colliders. One body has its polygon on the same object, the other gets
 * its circle from a child object 0.5 to the right. The test writes position, gravity scale and
 * velocity, takes a single step, then compares the transform, the velocity and the collider
 * bounds.
 */
#include "Engine/Physics2D/Collider2D.h"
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
        // With gravity off, one 0.02 s step at 2 units/s moves x from 5 to 5.04 and leaves y
        // alone.
        EXPECT_NEAR(go->transform().Position().x, c.place.x + 2 * 0.02f, 1e-4f);
        EXPECT_NEAR(go->transform().Position().y, c.place.y, 1e-4f);
        EXPECT_NEAR(rb->Velocity().x, 2, 1e-4f);
        Vec2 lo, hi;
        go->GetComponentInChildren<Collider2D>()->Bounds(lo, hi);
        // The midpoint of the bounds is the shape's centre: for Child, -4 + 0.5 + 0.04 = -3.46.
        // The 0.02 tolerance is half the distance travelled, so a shape left at its launch place
        // would fail too.
        EXPECT_NEAR((lo.x + hi.x) / 2, c.shapeCentre.x + 2 * 0.02f, 0.02f);
        EXPECT_NEAR((lo.y + hi.y) / 2, c.shapeCentre.y, 0.02f);
    }
}

} // namespace physics_test

/*
 * Loads a small level from JSON, lets it run until a falling leaf has tipped a hinged plank, then
 * clones the leaf and lets the copy fall on open ground. This covers the path from authored data
 * to live bodies, colliders and joints, and then from a live object to an independent copy. The
 * second half needs the first to have run, since the clone is taken from a leaf already in motion
 * or at rest on the plank.
 */
#include "Engine/Physics2D/HingeJoint2D.h"
#include "Engine/Physics2D/PolygonCollider2D.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Scenes/SceneLoader.h"
#include "PhysicsFixture.h"

using namespace physics_test;

// A tiny authored level: ground, a seesaw plank on a hinge to a pivot body, a leaf above it.
static const char* kScene = R"({
  "objects": [
    { "id": 1, "name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider2D", "id": 2, "size": [20, 1] } ] },
    { "id": 3, "name": "Pivot", "position": [0, 1, 0],
      "components": [ { "type": "Rigidbody2D", "id": 4, "bodyType": 2 } ] },
    { "id": 5, "name": "Plank", "position": [0, 1, 0],
      "components": [
        { "type": "Rigidbody2D", "id": 6, "mass": 2 },
        { "type": "BoxCollider2D", "id": 7, "size": [4, 0.2] },
        { "type": "HingeJoint2D", "id": 8, "connectedBody": {"ref": 3}, "useLimits": true,
          "lowerAngle": -20, "upperAngle": 20 } ] },
    { "id": 9, "name": "Leaf", "layer": "Leaf", "position": [1.5, 3, 0],
      "components": [
        { "type": "Rigidbody2D", "id": 10, "gravityScale": 1, "angularDrag": 0.5 },
        { "type": "PolygonCollider2D", "id": 11, "points": [[-0.2, -0.1], [0.2, -0.1], [0.2, 0.1], [-0.2, 0.1]] } ] }
  ]
})";

TEST_F(PhysicsTest, AuthoredSceneSimulatesAndClonesKeepTheirBodies) {
    std::vector<GameObject*> roots;
    ASSERT_TRUE(SceneLoader::Build(Json::parse(kScene), "test scene", world, nullptr, roots));
    GameObject* plank = world.FindObjectByName("Plank");
    GameObject* leaf = world.FindObjectByName("Leaf");
    auto* hinge = plank->GetComponent<HingeJoint2D>();
    // The hinge's reference names object 3, while the body is that object's component 4. The joint
    // must be live straight after the build, before any step.
    ASSERT_TRUE(hinge->InSimulation());
    EXPECT_FLOAT_EQ(plank->GetComponent<Rigidbody2D>()->Mass(), 2.f);
    EXPECT_EQ(leaf->Layer(), LayerMask::NameToLayer("Leaf"));

    // The leaf lands on the plank's right end and tips it to its limit.
    Step(150);
    // The leaf comes down at x = 1.5, right of the pivot, and turns the plank clockwise, which is
    // the negative direction: it stops at lowerAngle.
    EXPECT_NEAR(hinge->JointAngle(), -20.f, 1.f);
    EXPECT_LT(leaf->transform().Position().y, 2.f);

    GameObject* copy = SceneLoader::Clone(*leaf);
    ASSERT_NE(copy, nullptr);
    // The plank reaches at most about 2 units from the pivot, so x = -5 is clear of it.
    copy->transform().SetPosition({-5, 2, 0});
    auto* poly = copy->GetComponent<PolygonCollider2D>();
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->Points().size(), 4u);
    EXPECT_FLOAT_EQ(copy->GetComponent<Rigidbody2D>()->AngularDrag(), 0.5f);
    Step(100);
    EXPECT_NEAR(copy->transform().Position().y, 0.1f, 0.03f); // on the ground, beside the seesaw
    // The copied collider must belong to the copy's body, not to the original leaf's.
    EXPECT_EQ(poly->AttachedRigidbody(), copy->GetComponent<Rigidbody2D>());
}

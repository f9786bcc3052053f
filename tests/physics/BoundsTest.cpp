/*
 * Checks which positions, sizes, offsets and masses the physics layer accepts, and that it drops
 * the rest without harming the world. A table of cases supplies one function that builds an odd
 * object and, for some, a second that changes it once it is already being stepped. One
 * parameterised test runs them all beside an ordinary falling ball, which shows that the
 * simulation goes on, and counts the captured warnings. The last test covers the opposite side:
 * large but acceptable values must be simulated without any warning.
 */
#include "Engine/Core/Log.h"
#include "Engine/Physics2D/EdgeCollider2D.h"
#include "Engine/Physics2D/PolygonCollider2D.h"
#include "PhysicsFixture.h"
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace Engine;
using namespace physics_test;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// NaN compares false with everything, so a range test written as "x > limit" lets it through; it
// needs cases separate from infinity.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct BoundsCase {
    const char* name;
    std::function<void(GameObject*)> build; // on an object at the origin
    // An empty function is tested before the call, because calling an empty std::function throws.
    std::function<void(GameObject*)> later; // a change at run time, after the first steps (may be empty)
};

// Lets gtest print a case by name when it reports a parameter. It sits in the same namespace as
// BoundsCase so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& o, const BoundsCase& c) { return o << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one PhysicsTest already has.
class PhysicsBounds : public PhysicsTest, public ::testing::WithParamInterface<BoundsCase> {};

Rigidbody2D* Body(GameObject* g) { return g->AddComponent<Rigidbody2D>(); }

} // namespace

// Each case would abort the game inside Box2D; each is left out with one warning instead, and the
// rest of the world keeps simulating.
TEST_P(PhysicsBounds, ValuesBox2DCannotTakeAreLeftOutWithOneWarning) {
    const BoundsCase& c = GetParam();
    // Must exist before build runs, or a warning raised while the object is being made would be
    // missed.
    LogCapture log;
    GameObject* ball = Ball("Ball", {0, 10});
    GameObject* odd = Make("Odd", {0, 0});
    c.build(odd);
    Step(5);
    // By now the object has been stepped five times, so the change hits something already set up
    // rather than its first creation.
    if (c.later) {
        c.later(odd);
        Step(5);
    }
    Step(40);
    // At 0.02 s a step, 45 steps are 0.9 s, a fall of about 4 units from 10 to 6. The limit of 8
    // leaves slack yet still fails if stepping stalls.
    EXPECT_LT(ball->transform().Position().y, 8.f) << "the rest of the world keeps falling";
    // The two messages are summed because a case may trigger either. A total of exactly one also
    // rules out a warning repeated on every step.
    int warnings = log.Count("outside the physics bounds") + log.Count("too far from its body's centre");
    EXPECT_EQ(warnings, 1) << log.Dump();
    Vec3 p = odd->transform().Position();
    // Static cases have no body, and a body that was left out may keep its non-finite pose, so
    // finiteness is required only of a body still being simulated.
    if (auto* rb = odd->GetComponent<Rigidbody2D>(); rb && rb->Simulated()) {
        EXPECT_TRUE(std::isfinite(rb->Position().x) && std::isfinite(rb->Position().y));
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "the write-back keeps the transform with its body";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsBounds,
    ::testing::Values(BoundsCase{"BodyAtInfinity",
                                 [](GameObject* g) {
                                     g->transform().SetPosition({kInf, 0, 0}); // what 1e39 becomes as a float
                                     Body(g);
                                     g->AddComponent<BoxCollider2D>();
                                 },
                                 {}},
                      BoundsCase{"BodyFarAway",
                                 [](GameObject* g) {
                                     // Finite, but 200,000 units out. The last test accepts a body
                                     // at 90,000, so the position limit lies between the two.
                                     g->transform().SetPosition({0, 2e5f, 0});
                                     Body(g);
                                     g->AddComponent<CircleCollider2D>();
                                 },
                                 {}},
                      BoundsCase{"StaticColliderAtNaN",
                                 [](GameObject* g) {
                                     g->transform().SetPosition({kNaN, 0, 0});
                                     // No Rigidbody2D here, so the bad position has to be caught
                                     // for a collider standing on its own.
                                     g->AddComponent<BoxCollider2D>();
                                 },
                                 {}},
                      BoundsCase{"HugeCircle",
                                 [](GameObject* g) {
                                     Body(g);
                                     // A finite radius is not enough: its square, 1e60, overflows
                                     // a float, whose largest value is about 3.4e38.
                                     g->AddComponent<CircleCollider2D>()->SetRadius(1e30f);
                                 },
                                 {}},
                      BoundsCase{"HugeBox",
                                 [](GameObject* g) {
                                     Body(g);
                                     // The centre is at the origin; only the extent is excessive,
                                     // reaching 500,000 units to either side.
                                     g->AddComponent<BoxCollider2D>()->SetSize({1e6f, 1});
                                 },
                                 {}},
                      BoundsCase{"BoxFarFromItsBody",
                                 [](GameObject* g) {
                                     Body(g);
                                     g->AddComponent<BoxCollider2D>()->SetOffset({1e5f, 0});
                                 },
                                 {}},
                      BoundsCase{"SmallBoxFarFromItsBody",
                                 [](GameObject* g) {
                                     Body(g);
                                     auto* b = g->AddComponent<BoxCollider2D>();
                                     b->SetSize({0.05f, 0.05f});
                                     // 500 units is a modest distance, but it is 10,000 times the
                                     // box's width. Per unit of mass, the box's own inertia is
                                     // about 0.0004 against 500 squared = 250,000 for the offset,
                                     // a share too small for float precision, so subtracting the
                                     // offset part leaves no reliable inertia.
                                     b->SetOffset({500, 0});
                                 },
                                 {}},
                      BoundsCase{"PolygonWithAnEndlessCorner",
                                 [](GameObject* g) {
                                     Body(g);
                                     // Two corners are ordinary, so checking only the first point
                                     // would miss the third.
                                     g->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}, {kInf, 1}});
                                 },
                                 {}},
                      BoundsCase{"EdgeOfNaN",
                                 [](GameObject* g) {
                                     g->AddComponent<EdgeCollider2D>()->SetPoints({{0, 0}, {kNaN, 1}});
                                 },
                                 {}},
                      BoundsCase{"ScaledByADivisionByZero",
                                 [](GameObject* g) {
                                     Body(g);
                                     g->AddComponent<CircleCollider2D>();
                                 },
                                 [](GameObject* g) {
                                     float zero = 0;
                                     // Float division by zero yields infinity, so a circle that
                                     // was fine for five steps suddenly has an endless radius.
                                     g->transform().SetLocalScale({1 / zero, 1 / zero, 1});
                                 }},
                      BoundsCase{"BodyTeleportedToNaN",
                                 [](GameObject* g) {
                                     // Without gravity the body stays at the origin until the
                                     // later change, so that change alone causes the warning.
                                     Body(g)->SetGravityScale(0);
                                     g->AddComponent<CircleCollider2D>();
                                 },
                                 [](GameObject* g) {
                                     float zero = 0;
                                     g->transform().SetPosition({zero / zero, 0, 0});
                                 }},
                      BoundsCase{"BodyPositionSetToInfinity",
                                 [](GameObject* g) {
                                     Body(g)->SetGravityScale(0);
                                     g->AddComponent<CircleCollider2D>();
                                 },
                                 [](GameObject* g) {
                                     // Goes through the body instead of the transform, a separate
                                     // way in for the same kind of bad value.
                                     g->GetComponent<Rigidbody2D>()->SetPosition({kInf, 0});
                                 }},
                      BoundsCase{"StaticColliderMovedFarAway", [](GameObject* g) { g->AddComponent<BoxCollider2D>(); },
                                 [](GameObject* g) {
                                     // Negative on purpose: the limit has to apply to the
                                     // magnitude, since -300,000 is below any positive maximum.
                                     g->transform().SetPosition({-3e5f, 0, 0});
                                 }},
                      BoundsCase{"MoveTargetAtInfinity",
                                 [](GameObject* g) {
                                     Body(g)->SetBodyType(RigidbodyType2D::Kinematic);
                                     g->AddComponent<CircleCollider2D>();
                                 },
                                 [](GameObject* g) {
                                     // The position itself stays valid; the target is what is
                                     // endless. A kinematic move reaches its target in one step,
                                     // which here would take an infinite velocity.
                                     g->GetComponent<Rigidbody2D>()->MovePosition({0, -kInf});
                                 }},
                      BoundsCase{"EndlessMass",
                                 [](GameObject* g) {
                                     auto* rb = Body(g);
                                     g->AddComponent<BoxCollider2D>();
                                     rb->SetUseAutoMass(false);
                                     // Position and shape are ordinary in this case; the mass
                                     // alone is out of range.
                                     rb->SetMass(kInf);
                                 },
                                 {}}),
    [](const ::testing::TestParamInfo<BoundsCase>& info) { return std::string(info.param.name); });

// Guards against limits that are too strict: every value here is large or off-centre, yet nothing
// may be dropped or warned about.
TEST_F(PhysicsTest, ShapesWithinTheBoundsAreBuiltAsBefore) {
    LogCapture log;
    GameObject* g = Make("Arm", {9e4f, 0});
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    auto* box = g->AddComponent<BoxCollider2D>();
    box->SetSize({0.5f, 0.5f});
    // Ten times the box's width, against 10,000 times in the small-box case that is rejected.
    box->SetOffset({5, 0}); // an arm reaching out from its body
    // Centred on the body at 90,000, this circle reaches out to x = 95,000.
    g->AddComponent<CircleCollider2D>()->SetRadius(5000);
    Step(3);
    EXPECT_TRUE(rb->Simulated());
    EXPECT_TRUE(box->InSimulation());
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0) << log.Dump();
}

#include "Engine/Physics2D/HingeJoint2D.h"
#include "PhysicsFixture.h"
#include <algorithm>

using namespace physics_test;

namespace {
struct Swing {
    float minAngle = 1e9f, maxAngle = -1e9f;
};
} // namespace

class HingeTest : public PhysicsTest {
protected:
    // A 2-unit bar hanging from a world point at its top end, kicked sideways.
    HingeJoint2D* Pendulum(bool limits, float lo = -30, float hi = 30) {
        GameObject* bar = Make("Bar", {0, -1});
        rb = bar->AddComponent<Rigidbody2D>();
        bar->AddComponent<BoxCollider2D>()->SetSize({0.2f, 2});
        auto* j = bar->AddComponent<HingeJoint2D>();
        j->anchor = {0, 1};
        j->useLimits = limits;
        j->lowerAngle = lo;
        j->upperAngle = hi;
        j->Apply();
        // The pin takes most of a spin given to a free bar; this much still carries it past 90.
        rb->SetAngularVelocity(1500);
        return j;
    }
    Swing Run(HingeJoint2D* j, int steps) {
        Swing s;
        for (int i = 0; i < steps; ++i) {
            Step(1);
            s.minAngle = std::min(s.minAngle, j->JointAngle());
            s.maxAngle = std::max(s.maxAngle, j->JointAngle());
        }
        return s;
    }
    Rigidbody2D* rb = nullptr;
};

TEST_F(HingeTest, LimitsHoldTheSwing) {
    struct Case {
        bool limits;
        float lo, hi;
    };
    for (Case c : {Case{false, 0, 0}, Case{true, -30, 30}, Case{true, -10, 60}}) {
        HingeJoint2D* j = Pendulum(c.limits, c.lo, c.hi);
        Swing s = Run(j, 150);
        if (!c.limits) {
            EXPECT_GT(s.maxAngle, 60.f); // the kick would carry it far without limits
        } else {
            EXPECT_GE(s.minAngle, c.lo - 1.f);
            EXPECT_LE(s.maxAngle, c.hi + 1.f);
            EXPECT_GT(s.maxAngle, c.hi - 1.f); // it did reach the stop
        }
        // The anchor stays on the world point.
        Vec3 top = j->transform().TransformPoint({0, 1, 0});
        EXPECT_NEAR(top.x, 0.f, 0.01f);
        EXPECT_NEAR(top.y, 0.f, 0.01f);
        world.Clear();
    }
}

TEST_F(HingeTest, DisablingFreesTheBodyAndEnablingPinsItAgain) {
    HingeJoint2D* j = Pendulum(true);
    Run(j, 20);
    j->SetEnabled(false);
    EXPECT_FALSE(j->InSimulation());
    Step(30);
    EXPECT_LT(rb->Position().y, -1.5f); // free fall
    rb->SetVelocity({});
    rb->SetAngularVelocity(0);
    j->transform().SetPosition({0, -1, 0});
    j->transform().SetEulerAngles({0, 0, 0});
    j->SetEnabled(true);
    EXPECT_TRUE(j->InSimulation());
    Step(50);
    // Pinned again at the same world point, with the limits measured from the first pose.
    EXPECT_NEAR(j->transform().TransformPoint({0, 1, 0}).y, 0.f, 0.01f);
    EXPECT_NEAR(j->JointAngle(), 0.f, 1.f);
}

TEST_F(HingeTest, ConnectedBodiesSwingTogetherAndMotorTurns) {
    GameObject* seesaw = Make("Plank", {0, 0});
    auto* plank = seesaw->AddComponent<Rigidbody2D>();
    seesaw->AddComponent<BoxCollider2D>()->SetSize({4, 0.2f});
    auto* pivot = seesaw->AddComponent<HingeJoint2D>(); // on the world
    pivot->useMotor = true;
    pivot->motorSpeed = 90;
    pivot->Apply();
    GameObject* weight = Make("Weight", {2, 0});
    weight->AddComponent<Rigidbody2D>();
    weight->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    auto* link = weight->AddComponent<HingeJoint2D>();
    link->connectedBody = plank;
    link->Apply();
    Step(50);
    // The motor drives the plank at 90 deg/s against the weight; the weight rides its end.
    EXPECT_NEAR(plank->AngularVelocity(), 90.f, 1.f);
    EXPECT_NEAR(plank->Rotation(), 90.f, 5.f);
    Vec3 end = seesaw->transform().TransformPoint({2, 0, 0});
    EXPECT_NEAR(weight->transform().Position().x, end.x, 0.02f);
    EXPECT_NEAR(weight->transform().Position().y, end.y, 0.02f);
    // Destroying the connected body's object removes the joint with it, safely.
    world.Destroy(seesaw);
    world.Tick(0.02f);
    EXPECT_FALSE(link->InSimulation());
    Step(5);
}

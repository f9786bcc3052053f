/*
 * Checks how a pinwheel's blades take their idle speed and sense from the authored rotation, speed
 * up under a blowing stream and coast back down. Each test builds a pinwheel from an edited copy
 * of the template, lays trigger boxes over it as the stream, then steps the physics and compares
 * the speed with a formula. A gain needs both a touching stream and the blowing flag, which
 * belongs to PlayerBlower and is shared by all pinwheels, so tests let the contact begin before
 * switching it on.
 */
#include "Engine/Reflection/Json.h"
#include "Game/Mechanics/PinwheelBlades.h"
#include "PropsFixture.h"
#include "ZelmLib/Motion/Rotate.h"
#include <algorithm>
#include <cmath>

using namespace props_test;

namespace {

class PinwheelTest : public PropsTest {
protected:
    /// A pinwheel built from its template with the idle rotation of its graphic authored as given.
    PinwheelBlades* MakePinwheel(float authoredZ) {
        const Json* templ = SceneLoader::LoadTemplate("templates/Mechanics/Pinwheel");
        // EXPECT with an early return, since ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_NE(templ, nullptr);
        if (!templ) return nullptr;
        // The loaded template is const, so the rotation is written into a copy.
        Json doc = *templ;
        bool set = false;
        for (Json& child : doc["objects"][0]["children"]) {
            if (!child.contains("children")) continue;
            for (Json& visual : child["children"])
                for (Json& comp : visual["components"])
                    if (comp["type"] == "Rotate") {
                        comp["rotationVector"] = Json::array({0, 0, authoredZ});
                        set = true;
                    }
        }
        // Had no Rotate been found, the pinwheel would keep the template's own rotation and later
        // checks would compare against the wrong speed.
        EXPECT_TRUE(set);
        std::vector<GameObject*> roots;
        EXPECT_TRUE(SceneLoader::Build(doc, "test", world, nullptr, roots));
        EXPECT_EQ(roots.size(), 1u);
        return roots.empty() ? nullptr : Find<PinwheelBlades>(roots[0]);
    }
    /// A piece of the blower's stream: a trigger on the stream's layer on a moving body, over the blades.
    GameObject* Stream(Vec2 pos, const std::string& layer = "Airstream") {
        GameObject* go = Make("Stream", pos, layer);
        auto* rb = go->AddComponent<Rigidbody2D>();
        // Without gravity the box stays over the blades for as long as a test runs.
        rb->SetGravityScale(0);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize({1, 1});
        box->SetIsTrigger(true);
        return go;
    }
};

TEST_F(PinwheelTest, IdleSpeedAndSenseComeFromTheAuthoredRotation) {
    for (float z : {40.f, -40.f, 0.f}) {
        SCOPED_TRACE(z);
        PinwheelBlades* blades = MakePinwheel(z);
        // Zero counts as negative: 40 gives 1, while -40 and 0 both give -1.
        EXPECT_EQ(blades->direction, z > 0 ? 1 : -1);
        EXPECT_FLOAT_EQ(blades->defaultSpeed, std::abs(z));
        Step(3);
        EXPECT_FLOAT_EQ(blades->CurrentSpeed(), std::abs(z)) << "never slower than idle";
        EXPECT_FLOAT_EQ(blades->visualRotate->rotationVector.z, z);
    }
}

TEST_F(PinwheelTest, SpinRisesWithTheStreamUpToItsTopAndCoastsBackToIdle) {
    PinwheelBlades* blades = MakePinwheel(-40);
    const float acc = blades->acceleration, top = blades->maxSpeed, slow = blades->slowdown;
    ASSERT_GT(top, 40.f);
    GameObject* stream = Stream({0, 1.3f});
    Step(2); // the contact begins
    ASSERT_FLOAT_EQ(blades->CurrentSpeed(), 40.f) << "not blowing: the stream alone does nothing";

    PlayerBlower::SetBlowing(true);
    float expected = blades->CurrentSpeed();
    bool reachedTop = false;
    for (int i = 0; i < 200; ++i) {
        Step(1);
        // Slowdown comes first, floored at idle, then the gain, capped at the top. From 40 the
        // floor holds, so the first step gives 40 + acc.
        expected = std::min(std::max(expected * slow, 40.f) + acc, top);
        ASSERT_NEAR(blades->CurrentSpeed(), expected, 1e-2f) << "step " << i;
        ASSERT_LE(blades->CurrentSpeed(), top);
        reachedTop = reachedTop || blades->CurrentSpeed() == top;
    }
    EXPECT_TRUE(reachedTop);

    // The blowing stops (the stream still touching): a geometric decay back to idle.
    PlayerBlower::SetBlowing(false);
    Step(1);
    EXPECT_NEAR(blades->CurrentSpeed(), top * slow, 1e-2f);
    EXPECT_NEAR(blades->visualRotate->rotationVector.z, -top * slow, 1e-2f) << "the graphic turns at that speed";
    Step(9);
    // One step plus nine makes ten slowdowns, hence the tenth power.
    EXPECT_NEAR(blades->CurrentSpeed(), top * std::pow(slow, 10.f), 0.5f);
    Seconds(6);
    EXPECT_FLOAT_EQ(blades->CurrentSpeed(), 40.f);
    world.Destroy(stream);
}

TEST_F(PinwheelTest, EachTouchingStreamColliderAddsAndOtherLayersDoNot) {
    struct Case {
        const char* what;
        std::vector<std::string> layers;
        int gains;
    };
    const Case cases[] = {
        {"one stream", {"Airstream"}, 1},
        {"two streams", {"Airstream", "Airstream"}, 2},
        {"a leaf-layer trigger", {"Leaf"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.Clear();
        world.MakeCurrent();
        // The flag outlives world.Clear(), and the previous case left it on; the contact steps
        // below must add nothing.
        PlayerBlower::SetBlowing(false);
        PinwheelBlades* blades = MakePinwheel(40);
        for (const auto& layer : c.layers) Stream({0, 1.3f}, layer);
        Step(2);
        PlayerBlower::SetBlowing(true);
        Step(1);
        // A single blowing step from idle: two streams give 40 + 2 * acceleration, a leaf-layer
        // trigger leaves 40.
        EXPECT_NEAR(blades->CurrentSpeed(), 40.f + blades->acceleration * static_cast<float>(c.gains), 1e-3f);
    }
}

} // namespace

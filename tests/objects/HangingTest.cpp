// Hanging decorations swung by the blower's stream, over real physics and the real templates.
#include "Game/Hanging/HangingBell.h"
#include "Game/Hanging/HangingDeco.h"
#include "Game/Hanging/Liana.h"
#include "Game/Player/PlayerBlowerAirstream.h"
#include "level/LevelFixture.h"

using namespace level_test;

namespace {

class HangingTest : public LevelTest {
protected:
    /// A stream collider whose object stands at source, its box reaching over the decoration at deco.
    GameObject* Stream(Vec2 source, Vec2 deco, const std::string& layer = "Airstream") {
        GameObject* go = Make("Stream", source, layer);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetIsTrigger(true);
        box->SetOffset({deco.x - source.x, deco.y - 0.6f - source.y});
        box->SetSize({1, 1});
        return go;
    }
    /// Angular velocity (deg/s) of a bell at rest after the first step its stream's torque acts in.
    float SpinAfterOneStep(Vec2 source, bool blowing, const std::string& layer = "Airstream", float torque = 3) {
        world.Clear();
        const Vec2 at{0, 4};
        GameObject* bell = Spawn("templates/Hanging/HangingBell", {at.x, at.y, 0});
        bell->GetComponent<HangingBell>()->torqueForce = torque;
        Stream(source, at, layer);
        PlayerBlower::SetBlowing(blowing);
        // Step 1 begins the contact, step 2 delivers its first stay (the torque), step 3 applies it.
        Step(3);
        return bell->GetComponent<Rigidbody2D>()->AngularVelocity();
    }
};

// Torque = clamp(distance / 3, 0, 1) × torqueForce, away from the stream's side; none without blowing.
TEST_F(HangingTest, StreamTorqueGrowsWithDistanceAndTurnsAwayFromTheStream) {
    const float full = SpinAfterOneStep({-3, 4}, true); // from the left: counter-clockwise, positive
    ASSERT_GT(full, 1.f);
    struct Case {
        Vec2 source;
        bool blowing;
        const char* layer;
        float torque;
        float share; // of `full`
    };
    const Case cases[] = {
        {{-1.5f, 4}, true, "Airstream", 3, 0.5f}, {{-0.75f, 4}, true, "Airstream", 3, 0.25f},
        {{-4.5f, 4}, true, "Airstream", 3, 1.f},  {{1.5f, 4}, true, "Airstream", 3, -0.5f},
        {{3, 4}, true, "Airstream", 3, -1.f},     {{0, 10}, true, "Airstream", 3, 1.f},
        {{-3, 4}, false, "Airstream", 3, 0.f},    {{-3, 4}, true, "AirField", 3, 0.f},
        {{-3, 4}, true, "Airstream", 6, 2.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stream at " << c.source.x << ", " << c.source.y << (c.blowing ? "" : " off")
                                        << " on " << c.layer << " torque " << c.torque);
        EXPECT_NEAR(SpinAfterOneStep(c.source, c.blowing, c.layer, c.torque), c.share * full, 1e-3f * full);
    }
}

// Kelo's own blower swings the garland away from him while it blows, and only then.
TEST_F(HangingTest, KelosStreamSwingsTheDecorationOnlyWhileBlowing) {
    Ground({0, -0.5f}, {30, 1});
    GameObject* kelo = Spawn("templates/Game/Kelo", {0, 0.2f, 0});
    auto* stream = kelo->GetComponentInChildren<PlayerBlowerAirstream>();
    ASSERT_NE(stream, nullptr);
    Step(2);
    Vec2 min, max;
    stream->gameObject().GetComponent<BoxCollider2D>()->Bounds(min, max);
    const float streamX = stream->transform().Position().x;
    // The garland hangs inside the stream, 2 units from the stream's source, at the nozzle's height.
    const float decoX = (min.x + max.x) / 2 < streamX ? streamX - 2 : streamX + 2;
    const float topY = stream->transform().Position().y + 0.6f;
    GameObject* deco = Spawn("templates/Hanging/HangingDeco", {decoX, topY, 0});
    auto* body = deco->GetComponent<Rigidbody2D>();
    const float away = decoX < streamX ? -1.f : 1.f; // sign of the rotation that swings it away

    Seconds(1);
    EXPECT_NEAR(body->Rotation(), 0.f, 0.1f) << "the blower is off";
    PlayerBlower::SetBlowing(true);
    Seconds(1);
    EXPECT_GT(body->Rotation() * away, 5.f) << "blown away from Kelo";
    EXPECT_LT(body->Rotation() * away, 90.f) << "a swing, not a turn over the hook";
    const float blown = body->Rotation() * away;
    PlayerBlower::SetBlowing(false);
    Seconds(4);
    float swing = 0;
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        swing = std::max(swing, std::fabs(body->Rotation()));
    }
    EXPECT_LT(swing, blown / 2) << "it swings back and dies down once the blowing stops";
    EXPECT_NEAR((body->Position() - Vec2{decoX, topY}).Length(), 0.f, 0.02f) << "it stays on its hinge";
}

// Every kind of hanging decoration's template loads as a swinging body on its hinge (the decoration
// bomb is one too, with its ball on a second hinge).
TEST_F(HangingTest, EveryKindHangsStillFromItsHingeUntilBlown) {
    for (const char* t : {"templates/Hanging/HangingDeco", "templates/Hanging/HangingBell", "templates/Hanging/Liana",
                          "templates/Bombs/DecoBomb"}) {
        SCOPED_TRACE(t);
        world.Clear();
        GameObject* go = Spawn(t, {2, 5, 0});
        auto* deco = go->GetComponent<HangingDecoBase>();
        ASSERT_NE(deco, nullptr);
        EXPECT_EQ(deco->bodyRigidBody.Get(), go->GetComponent<Rigidbody2D>());
        EXPECT_EQ(deco->airstreamLayer, LayerMask::NameToLayer("Airstream"));
        EXPECT_FLOAT_EQ(deco->torqueForce, 3.f);
        Seconds(2);
        EXPECT_NEAR((go->GetComponent<Rigidbody2D>()->Position() - Vec2{2, 5}).Length(), 0.f, 0.02f);
        EXPECT_NEAR(go->GetComponent<Rigidbody2D>()->Rotation(), 0.f, 0.1f);
    }
}

} // namespace

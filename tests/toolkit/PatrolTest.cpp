#include "ZelmLib/Motion/Patrol.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scenes/SceneLoader.h"
#include "core/TestSupport.h"
#include <gtest/gtest.h>

using ZelmLib::Motion::Patrol;

namespace {
void ExpectAt(const Engine::Vec3& v, Engine::Vec3 expected) {
    EXPECT_FLOAT_EQ(v.x, expected.x);
    EXPECT_FLOAT_EQ(v.y, expected.y);
    EXPECT_FLOAT_EQ(v.z, expected.z);
}
} // namespace

// Placed without a destination, a patrol goes one unit to the right of where it stands and back;
// a destination given in the scene file, the world origin included, is kept.
TEST(Patrol, WithoutADestinationGoesOneUnitRightOfItsOwnPosition) {
    TestSupport::TempAssets assets;
    assets.Write("templates/Birds.json", R"({"objects":[{"id":1,"name":"Birds","children":[
      {"id":2,"name":"Unset","position":[3,2,0],"components":[{"type":"Patrol","id":3}]},
      {"id":4,"name":"Origin","position":[3,2,0],"components":[{"type":"Patrol","id":5,"destination":[0,0,0]}]},
      {"id":6,"name":"Given","position":[3,2,0],"components":[{"type":"Patrol","id":7,"destination":[-1,5,0]}]}]}]})");
    Engine::Log::SetConsoleEnabled(false);
    Engine::Time::Reset();
    Engine::World world;
    ASSERT_NE(Engine::SceneLoader::Instantiate("templates/Birds"), nullptr);
    auto destination = [&](const char* name) {
        Engine::GameObject* go = world.FindObjectByName(name);
        EXPECT_NE(go, nullptr) << name;
        return go ? go->GetComponent<Patrol>()->destination : Engine::Vec3{};
    };
    ExpectAt(destination("Unset"), {4, 2, 0});
    ExpectAt(destination("Origin"), {0, 0, 0});
    ExpectAt(destination("Given"), {-1, 5, 0});

    // Added by code: the same default, and the body really goes there and back.
    Engine::GameObject* bird = world.CreateObject("Bird");
    bird->transform().SetPosition({-2, 1, 0});
    auto* rb = bird->AddComponent<Engine::Rigidbody2D>();
    rb->SetBodyType(Engine::RigidbodyType2D::Kinematic);
    auto* patrol = bird->AddComponent<Patrol>();
    patrol->rb = rb;
    ExpectAt(patrol->destination, {-1, 1, 0});
    world.RunFor(5.f); // speed 0.1: half a cycle, where the default curve peaks
    EXPECT_NEAR(rb->Position().x, -1.f, 0.05f);
    EXPECT_NEAR(rb->Position().y, 1.f, 1e-4f);
    world.RunFor(5.f);
    EXPECT_NEAR(rb->Position().x, -2.f, 0.05f);
    world.Clear();
    Engine::Log::SetConsoleEnabled(true);
}

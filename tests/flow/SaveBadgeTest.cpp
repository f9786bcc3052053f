#include "Flow/SaveIndicator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/World.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scenes/Resources.h"
#include "core/TestSupport.h"
#include <gtest/gtest.h>

TEST(SaveBadge, SlidesInSurvivesTheSceneChangeAndRemovesItself) {
    TestSupport::TempAssets assets;
    assets.Write("resources/SaveIndicator.json", R"({"objects":[{"id":1,"name":"SaveIndicator",
      "components":[{"type":"SaveIndicator","id":2,"lifeTime":0.5,"background":{"ref":10},"label":{"ref":20},
                     "initialOffset":[-4,1],"bgInDuration":0.2,"labelInDelay":0.1,"labelInDuration":0.2}],
      "children":[{"id":10,"name":"Background","components":[{"type":"SpriteRenderer","id":11}]},
                  {"id":20,"name":"Label","components":[{"type":"SpriteRenderer","id":21}]}]}]})");
    Engine::Log::SetConsoleEnabled(false);
    Engine::Time::Reset();
    Engine::World world;
    Engine::GameObject* badge = Engine::Resources::Instantiate("SaveIndicator");
    ASSERT_NE(badge, nullptr);
    auto* bg = world.FindObjectByName("Background");
    auto* label = world.FindObjectByName("Label");
    ASSERT_TRUE(bg && label);
    EXPECT_FLOAT_EQ(bg->transform().LocalPosition().x, -4);
    EXPECT_FLOAT_EQ(bg->transform().LocalPosition().y, 1);
    EXPECT_FLOAT_EQ(bg->GetComponent<Engine::SpriteRenderer>()->Color().a, 0);

    world.UnloadSceneObjects(); // the level scene is left right after the save
    ASSERT_NE(world.FindObjectByName("SaveIndicator"), nullptr);

    const float dt = 1.f / 60;
    for (int i = 0; i < 24; ++i) world.Tick(dt); // 0.4 s
    EXPECT_NEAR(bg->transform().LocalPosition().x, 0, 1e-4);
    EXPECT_NEAR(label->transform().LocalPosition().x, 0, 1e-4);
    EXPECT_FLOAT_EQ(bg->transform().LocalPosition().y, 1);
    EXPECT_FLOAT_EQ(label->GetComponent<Engine::SpriteRenderer>()->Color().a, 1);

    float t = 0.4f;
    while (world.FindObjectByName("SaveIndicator") && t < 3) {
        world.Tick(dt);
        t += dt;
    }
    EXPECT_EQ(world.FindObjectByName("SaveIndicator"), nullptr);
    EXPECT_NEAR(t, 0.5f + 0.15f, 4 * dt); // shown for lifeTime, then a 0.15 s fade
    world.Clear();
    Engine::Log::SetConsoleEnabled(true);
}

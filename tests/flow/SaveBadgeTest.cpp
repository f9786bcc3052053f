/*
 * Checks the badge shown after a save, first its timing and then its layout. The first case writes
 * a small badge with known durations, steps the world at 60 frames a second and follows the slide,
 * a scene unload and the removal. The second loads the badge from the game's own asset folders and
 * compares the bounds of pill, icon and text once the slides are over. Asset roots and the
 * template cache are shared, so the second case clears them before and after its work.
 */
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/World.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/TextMesh.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scenes/Resources.h"
#include "Engine/Scenes/SceneLoader.h"
#include "Flow/SaveIndicator.h"
#include "core/TestSupport.h"
#include <gtest/gtest.h>

TEST(SaveBadge, SlidesInSurvivesTheSceneChangeAndRemovesItself) {
    TestSupport::TempAssets assets;
    // The label's slide ends at 0.1 + 0.2 = 0.3 s and the background's at 0.2 s, both before the
    // lifeTime of 0.5 s. That leaves a stretch in which the badge stands still and can be
    // measured.
    assets.Write("resources/SaveIndicator.json", R"({"objects":[{"id":1,"name":"SaveIndicator",
      "components":[{"type":"SaveIndicator","id":2,"lifeTime":0.5,"background":{"ref":10},"label":{"ref":20},
                     "initialOffset":[-4,1],"bgInDuration":0.2,"labelInDelay":0.1,"labelInDuration":0.2}],
      "children":[{"id":10,"name":"Background","components":[{"type":"SpriteRenderer","id":11}]},
                  {"id":20,"name":"Label","components":[{"type":"SpriteRenderer","id":21}]}]}]})");
    Engine::Log::SetConsoleEnabled(false);
    Engine::Time::Reset();
    // Instantiate is given no world, yet its objects are looked up in this one, so the world has
    // to exist first.
    Engine::World world;
    Engine::GameObject* badge = Engine::Resources::Instantiate("SaveIndicator");
    ASSERT_NE(badge, nullptr);
    auto* bg = world.FindObjectByName("Background");
    auto* label = world.FindObjectByName("Label");
    ASSERT_TRUE(bg && label);
    // Checked before any tick: the background is already at its offset and fully transparent, so
    // it cannot flash at its final place for a frame.
    EXPECT_FLOAT_EQ(bg->transform().LocalPosition().x, -4);
    EXPECT_FLOAT_EQ(bg->transform().LocalPosition().y, 1);
    EXPECT_FLOAT_EQ(bg->GetComponent<Engine::SpriteRenderer>()->Color().a, 0);

    world.UnloadSceneObjects(); // the level scene is left right after the save
    ASSERT_NE(world.FindObjectByName("SaveIndicator"), nullptr);

    const float dt = 1.f / 60;
    // 24 frames of 1/60 s are 0.4 s, after both slides and before the fade.
    for (int i = 0; i < 24; ++i) world.Tick(dt); // 0.4 s
    EXPECT_NEAR(bg->transform().LocalPosition().x, 0, 1e-4);
    EXPECT_NEAR(label->transform().LocalPosition().x, 0, 1e-4);
    // Only x moves towards zero; y keeps the 1 it got from initialOffset.
    EXPECT_FLOAT_EQ(bg->transform().LocalPosition().y, 1);
    EXPECT_FLOAT_EQ(label->GetComponent<Engine::SpriteRenderer>()->Color().a, 1);

    float t = 0.4f;
    // Time goes on from the 0.4 s already played, and the limit of 3 s ends the loop if the badge
    // never goes. The bg and label pointers belong to the badge and are not used from here on.
    while (world.FindObjectByName("SaveIndicator") && t < 3) {
        world.Tick(dt);
        t += dt;
    }
    EXPECT_EQ(world.FindObjectByName("SaveIndicator"), nullptr);
    // The sum is 0.65 s, with four frames (about 0.067 s) of leeway for whole-frame steps.
    EXPECT_NEAR(t, 0.5f + 0.15f, 4 * dt); // shown for lifeTime, then a 0.15 s fade
    world.Clear();
    Engine::Log::SetConsoleEnabled(true);
}

// The shipped badge: once slid in, the icon and the "Saved" text sit inside the pill's body, centred
// on it vertically, not floating above an empty pill.
TEST(SaveBadge, ShippedBadgeHoldsItsIconAndTextInsideThePill) {
    Engine::AssetDatabase::Get().Clear();
    Engine::AssetDatabase::Get().SetRoots(KELO_SOURCE_ASSETS_DIR, KELO_GENERATED_ASSETS_DIR);
    // Both cases instantiate "SaveIndicator". Without this a cached template could bring back the
    // small badge of the first case.
    Engine::SceneLoader::ClearTemplateCache();
    Engine::Log::SetConsoleEnabled(false);
    Engine::Time::Reset();
    {
        // The inner block destroys the world before the assets its sprites use are cleared below.
        Engine::World world;
        Engine::GameObject* badge = Engine::Resources::Instantiate("SaveIndicator");
        ASSERT_NE(badge, nullptr);
        for (int i = 0; i < 36; ++i) world.Tick(1.f / 60); // 0.6 s: both slides are over
        auto* pill = world.FindObjectByName("Background")->GetComponent<Engine::SpriteRenderer>();
        auto* icon = world.FindObjectByName("Icon")->GetComponent<Engine::SpriteRenderer>();
        auto* text = world.FindObjectByName("Text")->GetComponent<Engine::TextMesh>();
        ASSERT_TRUE(pill && icon && text);
        ASSERT_NE(pill->GetSprite(), nullptr) << "the badge art is built with the game";
        Engine::Vec2 pillMin, pillMax, iconMin, iconMax;
        pill->Bounds(pillMin, pillMax);
        icon->Bounds(iconMin, iconMax);
        // The pill's body: the sprite less its drop shadow (4 px of 88 above and 10 below).
        const float h = pillMax.y - pillMin.y;
        // On an 88 px sprite the body runs from 10 to 84 px above the bottom edge, so its middle
        // is at 47 px, not at the sprite's own 44.
        const float bodyTop = pillMax.y - h * 4 / 88, bodyBottom = pillMin.y + h * 10 / 88;
        const float bodyMiddle = (bodyTop + bodyBottom) / 2;
        EXPECT_GE(iconMin.x, pillMin.x);
        EXPECT_LE(iconMax.x, pillMax.x);
        EXPECT_GE(iconMin.y, bodyBottom);
        EXPECT_LE(iconMax.y, bodyTop);
        // The tolerance of 0.06 of the height is about 5 px of 88.
        EXPECT_NEAR((iconMin.y + iconMax.y) / 2, bodyMiddle, h * 0.06f);

        Engine::Vec3 t = text->transform().Position();
        ASSERT_NE(text->Raster(), nullptr);
        float textH = text->CharacterSize();
        // The height in world units is the character size, and the width follows from the raster's
        // proportions. A raster of 200 x 50 at height 0.4 would be 1.6 wide.
        float textW =
            textH * static_cast<float>(text->Raster()->Width()) / static_cast<float>(text->Raster()->Height());
        // The edges below are taken as half a width to each side of the position, which holds only
        // for centred text.
        EXPECT_EQ(text->GetAlignment(), Engine::TextMesh::Alignment::Center);
        EXPECT_GE(t.x - textW / 2, iconMax.x) << "the text starts right of the icon";
        EXPECT_LE(t.x + textW / 2, pillMax.x);
        EXPECT_GE(t.y - textH / 2, bodyBottom);
        EXPECT_LE(t.y + textH / 2, bodyTop);
        EXPECT_NEAR(t.y, bodyMiddle, h * 0.06f);
        world.Clear();
    }
    Engine::AssetDatabase::Get().Clear();
    Engine::SceneLoader::ClearTemplateCache();
    Engine::Log::SetConsoleEnabled(true);
}

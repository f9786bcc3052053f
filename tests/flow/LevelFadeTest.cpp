// The shipped level scenes fade out over everything on screen: the world, the HUD and the save badge.
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/ProjectSettings.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/PhysicsSettings2D.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scenes/Resources.h"
#include "Engine/Scenes/SceneLoader.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Flow/GameController.h"
#include "ZelmLib/ScreenFader/ScreenFader.h"
#include "ZelmLib/ScreenFader/ScreenFaderManager.h"
#include "level/ShippedScenes.h"
#include <gtest/gtest.h>

using namespace Engine;

namespace {

class LevelFade : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(ShippedScenes::Open(world, 1)); }
    void TearDown() override { ShippedScenes::Close(world); }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) world.Tick(1.f / 60);
    }
    static Canvas* RootCanvasOf(Component& c) {
        Transform* t = &c.transform();
        while (t->Parent()) t = t->Parent();
        return t->gameObject().GetComponent<Canvas>();
    }

    World world;
};

} // namespace

TEST_P(LevelFade, FadeOutCoversEveryCanvasAndTheSaveBadge) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(GetParam()));
    Seconds(1.5f); // the first frame's fade-in is over
    auto* fader = AssetDatabase::Get()
                      .Load<ZelmLib::ScreenFader::ScreenFaderManager>("data/ScreenFaderManager")
                      ->GetScreenFader();
    ASSERT_NE(fader, nullptr);
    ASSERT_FALSE(fader->Ongoing());
    // A save right before the exit puts the badge up, then the level fades out.
    GameObject* badge = Resources::Instantiate("SaveIndicator");
    ASSERT_NE(badge, nullptr);
    fader->FadeOut();
    Seconds(fader->duration / 2);

    auto& overlay = fader->GetOverlay();
    Image* image = overlay.uGUIImage.Get();
    ASSERT_NE(image, nullptr) << "UI is drawn after the world: only a UI overlay can cover the HUD";
    EXPECT_TRUE(image->IsActiveAndEnabled());
    EXPECT_GT(image->DrawColor().a, 0.2f) << "mid-fade";
    EXPECT_LT(image->DrawColor().a, 0.8f) << "mid-fade";

    // Drawn at all (a root screen canvas), over the whole screen, above every other canvas.
    Canvas* own = RootCanvasOf(*image);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->IsActiveAndEnabled());
    EXPECT_EQ(own->Mode(), Canvas::RenderMode::ScreenSpace);
    UIRect screen = own->RootRect(), covered = image->Rect()->CanvasRect();
    EXPECT_LE(covered.min.x, screen.min.x);
    EXPECT_LE(covered.min.y, screen.min.y);
    EXPECT_GE(covered.max.x, screen.max.x);
    EXPECT_GE(covered.max.y, screen.max.y);
    int others = 0;
    for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
        if (c == own || !c->IsActiveAndEnabled()) continue;
        ++others;
        EXPECT_LT(c->SortingOrder(), own->SortingOrder()) << c->gameObject().Name() << " sorts above the fade";
    }
    EXPECT_GE(others, 1) << "the HUD is a canvas";

    // The badge draws in the world pass, which every canvas covers.
    auto badgeParts = badge->GetComponentsInChildren<Renderer>(true);
    EXPECT_FALSE(badgeParts.empty());
    EXPECT_EQ(badge->GetComponentInChildren<Canvas>(true), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFade, ::testing::Values("Level01", "LeafStorm"));

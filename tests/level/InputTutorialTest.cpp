#include "Game/Level/InputTutorial.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/UI/Image.h"
#include "LevelFixture.h"
#include "ZelmLib/Core/EventSO.h"
#include <functional>

using namespace level_test;
using ZelmLib::Core::EventSO;

namespace {

/// The hint as a world sprite (made here) or as the HUD image of the dashboard template.
class InputTutorialTest : public LevelTest, public ::testing::WithParamInterface<bool> {
protected:
    static EventSO* FirstMovement() { return AssetDatabase::Get().Load<EventSO>("data/channels/playerFirstMovement"); }

    void Build() {
        if (GetParam()) {
            GameObject* dash = SceneLoader::Instantiate("templates/Game/Dashboard");
            ASSERT_NE(dash, nullptr);
            tutorial = dash->transform().Find("InputHint")->gameObject().GetComponent<InputTutorial>();
            ASSERT_NE(tutorial, nullptr);
            Image* image = tutorial->image.Get();
            ASSERT_NE(image, nullptr);
            enabled = [image] { return image->Enabled(); };
            alpha = [image] { return image->Color().a; };
            scale = [image] { return image->transform().LocalScale().x; };
        } else {
            GameObject* go = world.CreateObject("Hint");
            auto* sprite = go->AddComponent<SpriteRenderer>();
            tutorial = go->AddComponent<InputTutorial>();
            tutorial->SetEnabled(false); // wire it the way a scene would, then let it listen
            tutorial->visual = sprite;
            tutorial->playerFirstMovement = FirstMovement();
            tutorial->SetEnabled(true);
            enabled = [sprite] { return sprite->Enabled(); };
            alpha = [sprite] { return sprite->Color().a; };
            scale = [sprite] { return sprite->transform().LocalScale().x; };
        }
        Frames(1);
    }

    InputTutorial* tutorial = nullptr;
    std::function<bool()> enabled;
    std::function<float()> alpha, scale;
};

} // namespace

// Hidden at once, shown after a second (fade and swell in), hidden a second after the first move.
TEST_P(InputTutorialTest, ShowsAfterTheDelayAndLeavesAfterTheFirstMove) {
    Build();
    EXPECT_FALSE(enabled());
    Seconds(0.9f);
    EXPECT_FALSE(enabled()) << "waits for the show delay";
    Seconds(0.2f);
    EXPECT_TRUE(enabled());
    EXPECT_LT(alpha(), 1.f) << "fades in";
    Seconds(0.3f);
    EXPECT_NEAR(alpha(), 1, 1e-4);
    EXPECT_NEAR(scale(), 1, 1e-4);

    FirstMovement()->Raise();
    EXPECT_TRUE(tutorial->Dismissed());
    Seconds(0.9f);
    EXPECT_TRUE(enabled()) << "stays for the hide delay";
    EXPECT_NEAR(alpha(), 1, 1e-4);
    Seconds(0.4f);
    EXPECT_TRUE(enabled());
    EXPECT_LT(alpha(), 1.f);
    Seconds(0.3f);
    EXPECT_FALSE(enabled()) << "switched off once it has shrunk away";
    EXPECT_NEAR(scale(), 0, 1e-4);
    EXPECT_NEAR(alpha(), 0, 1e-4);
}

// Moving within the first second keeps the hint hidden for the whole level.
TEST_P(InputTutorialTest, MovingEarlyKeepsItHidden) {
    Build();
    Seconds(0.5f);
    FirstMovement()->Raise();
    for (int i = 0; i < 5; ++i) {
        Seconds(0.5f);
        EXPECT_FALSE(enabled()) << "after " << 1 + i * 0.5 << " s";
    }
}

// Once disabled, the tutorial no longer listens to the first movement.
TEST_P(InputTutorialTest, StopsListeningWhenDisabled) {
    Build();
    tutorial->SetEnabled(false);
    FirstMovement()->Raise();
    EXPECT_FALSE(tutorial->Dismissed());
}

INSTANTIATE_TEST_SUITE_P(SpriteAndHudImage, InputTutorialTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "HudImage" : "Sprite"; });

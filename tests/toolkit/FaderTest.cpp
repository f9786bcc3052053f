/*
 * Runs a ScreenFader inside a small engine world and checks how its overlay covers and uncovers
 * the screen. The fixture wakes a fader that is registered with a manager; the tests start a fade,
 * step the world in frames of 0.1 s and read alpha, visibility and the ongoing flag in between, so
 * frame counts stand in for time. The last two tests do without the fixture and look at a bare
 * overlay and at a fader with two kinds of renderer.
 */
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/UI/Image.h"
#include "ZelmLib/ScreenFader/ScreenFader.h"
#include "ZelmLib/ScreenFader/ScreenFaderManager.h"
#include <gtest/gtest.h>

using ZelmLib::ScreenFader::ScreenFader;
using ZelmLib::ScreenFader::ScreenFaderManager;

namespace {

constexpr float kDt = 0.1f;

class Fader : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Time::Reset();
        fader_ = Make("Fader", true);
    }
    void TearDown() override { world_.Clear(); }
    // The object is inactive while it is put together, so the fader wakes with its overlay child,
    // manager and settings already in place. Activating it must stay the last step.
    ScreenFader* Make(const char* name, bool opaqueOnAwake) {
        auto* go = world_.CreateObject(name);
        go->SetActive(false);
        auto* overlay = world_.CreateObject("Overlay", &go->transform());
        overlay->AddComponent<Engine::SpriteRenderer>();
        auto* f = go->AddComponent<ScreenFader>();
        f->screenFaderManager.Set(&manager_);
        f->setOpaqueOnAwake = opaqueOnAwake;
        f->duration = 0.5f;
        go->SetActive(true);
        return f;
    }
    float Alpha() { return fader_->GetOverlay().Alpha(); }
    bool Shown() { return fader_->GetOverlay().Enabled(); }
    void Frame() { world_.Tick(kDt); }

    Engine::World world_;
    ScreenFaderManager manager_;
    ScreenFader* fader_ = nullptr;
};

} // namespace

TEST_F(Fader, SceneStartsCoveredAndRegistersWithTheManager) {
    EXPECT_EQ(manager_.GetScreenFader(), fader_);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_FALSE(fader_->Ongoing());
    auto* later = Make("Later", false);
    EXPECT_EQ(manager_.GetScreenFader(), later); // the newest scene's fader
    EXPECT_FALSE(later->GetOverlay().Enabled());
}

TEST_F(Fader, FadeInRunsToClearAndHidesTheOverlay) {
    fader_->FadeIn();
    EXPECT_TRUE(fader_->Ongoing());
    float last = 1.1f;
    int frames = 0;
    // The cap of 100 frames, or 10 s, lets the test fail instead of hanging if the fade never
    // ends.
    while (fader_->Ongoing() && frames < 100) {
        Frame();
        ++frames;
        EXPECT_LE(Alpha(), last);
        last = Alpha();
    }
    EXPECT_FALSE(fader_->Ongoing());
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(Shown());
    // A 0.5 s fade at 0.1 s a frame needs at least 5 frames. There is no upper bound, which leaves
    // room for delay frames.
    EXPECT_GE(frames, 5);
}

TEST_F(Fader, ZeroDurationFadeInShowsTheStartForOneFrame) {
    fader_->FadeIn(Engine::Color::White(), 1, 0, 0, 0);
    Frame(); // pre-delay of 0 waits to this frame, then the start alpha is shown
    EXPECT_TRUE(fader_->Ongoing());
    EXPECT_FLOAT_EQ(Alpha(), 1);
    Frame();
    EXPECT_FALSE(fader_->Ongoing());
    EXPECT_FALSE(Shown());
}

TEST_F(Fader, FadeOutCallsBackOnceAFrameAfterOpaqueWhileStillOngoing) {
    fader_->ResetFader();
    // Four steps of 0.1 s reach 0.4 s, short of the end, and the fifth passes it, so no rounding
    // of the summed steps decides which frame turns opaque.
    fader_->duration = 0.45f; // the last step inside the fade stays below opaque
    int calls = 0;
    bool ongoingInCallback = false;
    fader_->FadeOut([&] {
        ++calls;
        ongoingInCallback = fader_->Ongoing();
    });
    int framesAtOpaque = -1, frames = 0;
    while (calls == 0 && frames < 100) {
        Frame();
        ++frames;
        // Only the first opaque frame is kept. The exact comparison relies on the fade ending on 1
        // itself and not merely close to it.
        if (framesAtOpaque < 0 && Alpha() == 1) framesAtOpaque = frames;
    }
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(frames, framesAtOpaque + 1);
    EXPECT_TRUE(ongoingInCallback);
    EXPECT_FALSE(fader_->Ongoing());
    EXPECT_TRUE(Shown());
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(calls, 1);
}

// Controllers refuse navigation while a fade runs, so a double tap starts one scene load only.
TEST_F(Fader, OngoingFromTheCallOnGuardsAgainstADoubleTap) {
    fader_->ResetFader();
    int loads = 0;
    auto tap = [&] {
        if (fader_->Ongoing()) return;
        fader_->FadeOut(
            Engine::Color::Black(), 0.3f, [&] { ++loads; }, 1.0f);
    };
    tap();
    EXPECT_TRUE(fader_->Ongoing());
    Frame();
    EXPECT_FLOAT_EQ(Alpha(), 0); // still uncovered during the pre-delay
    tap();
    // Six frames have now passed, 0.6 s of the 1 s pre-delay, so the third tap also meets a
    // running fade.
    for (int i = 0; i < 5; ++i) Frame();
    tap();
    EXPECT_TRUE(fader_->Ongoing());
    // Four seconds are well past the 1.3 s of delay and fade, so a second load would have shown by
    // now.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(loads, 1);
}

TEST_F(Fader, LaterCallWinsAndASupersededFadeOutNeverCallsBack) {
    fader_->FadeIn();
    Frame();
    Frame();
    EXPECT_GT(Alpha(), 0);
    int first = 0, second = 0;
    fader_->FadeOut([&] { ++first; }); // during the fade-in: jumps to invisible
    EXPECT_FLOAT_EQ(Alpha(), 0);
    Frame();
    // This comes one frame into the first fade-out, long before its 0.5 s are over, so the first
    // callback is still pending and has to be dropped.
    fader_->FadeOut(0.2f, [&] { ++second; });
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(FaderOverlay, WithoutRendererReadsFailAndWritesDoNothing) {
    ScreenFader::Overlay o;
    EXPECT_THROW(o.Enabled(), std::logic_error);
    try {
        o.GetColor();
        ADD_FAILURE() << "reading the colour without a renderer must throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "No overlay renderer defined");
    }
    EXPECT_NO_THROW(o.SetEnabled(true));
    EXPECT_NO_THROW(o.SetAlpha(0.5f));
}

TEST(FaderOverlay, DrivesAUiImageAsWellAsASprite) {
    Engine::World world;
    auto* go = world.CreateObject("Fader");
    go->SetActive(false);
    auto* image = world.CreateObject("Image", &go->transform())->AddComponent<Engine::Image>();
    auto* sprite = world.CreateObject("Sprite", &go->transform())->AddComponent<Engine::SpriteRenderer>();
    // No renderer is handed to the fader. It has to find both the image and the sprite among its
    // children.
    auto* f = go->AddComponent<ScreenFader>();
    go->SetActive(true);
    EXPECT_TRUE(image->Enabled());
    EXPECT_FLOAT_EQ(image->Color().a, 1);
    EXPECT_FLOAT_EQ(sprite->Color().a, 1);
    f->FadeIn(Engine::Color::White(), 1, 0, 0.2f, 0);
    for (int i = 0; i < 30; ++i) world.Tick(0.05f);
    EXPECT_FALSE(image->Enabled());
    EXPECT_FALSE(sprite->Enabled());
    EXPECT_FLOAT_EQ(image->Color().a, 0);

    // An image alone is enough.
    ScreenFader::Overlay only;
    only.uGUIImage.Reset(image);
    only.SetColor(Engine::Color(0.5f, 0, 0, 1));
    // The colour read back has alpha 1, so a value above the range is clamped.
    only.SetAlpha(2);
    EXPECT_EQ(only.GetColor(), Engine::Color(0.5f, 0, 0, 1));
    world.Clear();
}

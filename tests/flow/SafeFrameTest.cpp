/*
 * Checks how a 16:9 frame is fitted into the camera view and how four strips cover what lies
 * outside it. The fixture builds the frame with its strips and, on request, the SafeFrameHacks
 * component, then activates the whole tree. Measuring happens through a direct DetectAspectChange
 * call or through world ticks, and the cases read back the aspect, the sizes and the strips.
 * Screen size is global, so it is restored after each case.
 */
#include "Orbelin/SafeFrame/SafeFrame.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Orbelin/SafeFrame/SafeFrameHacks.h"
#include "Orbelin/SafeFrame/Strip.h"
#include <gtest/gtest.h>

using Orbelin::SafeFrame::SafeFrame;
using Orbelin::SafeFrame::Strip;

namespace {

class SafeFrameView : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetConsoleEnabled(false);
        Engine::Time::Reset();
        Engine::Screen::SetSize(1280, 720);
    }
    void TearDown() override {
        world_.Clear();
        Engine::Screen::SetSize(1280, 720);
        Engine::Log::SetConsoleEnabled(true);
    }
    // Separate from Make, so that a case can run the frame with no camera at all or add one later.
    void AddCamera(float size = 5) {
        auto* go = world_.CreateObject("Main Camera");
        go->SetTag("MainCamera");
        go->AddComponent<Engine::Camera>()->SetOrthographicSize(size);
    }
    // Builds the tree while the root is inactive, so the strips, their locations and the optional
    // flag are in place when the components start. The loop relies on the four locations having
    // the values 0 to 3.
    SafeFrame* Make(bool withHacks = false, bool deactivateOnWide = true) {
        root_ = world_.CreateObject("SafeFrame");
        root_->SetActive(false);
        for (int l = 0; l < 4; ++l) {
            auto* s = world_.CreateObject("Strip", &root_->transform());
            s->AddComponent<Engine::SpriteRenderer>();
            s->AddComponent<Strip>()->location = static_cast<Strip::Location>(l);
        }
        auto* sf = root_->AddComponent<SafeFrame>();
        if (withHacks) root_->AddComponent<SafeFrameHacks>()->deactivateOnWidescreenMobiles = deactivateOnWide;
        root_->SetActive(true);
        return sf;
    }
    Engine::Transform& StripAt(SafeFrame* sf, Strip::Location l) { return sf->strip.at(l)->transform(); }
    Engine::World world_;
    Engine::GameObject* root_ = nullptr;
};

} // namespace

TEST_F(SafeFrameView, FourByThreeViewGetsBarsAboveAndBelow) {
    Engine::Screen::SetSize(1024, 768);
    AddCamera(5);
    SafeFrame* sf = Make();
    // Measures at once, without a tick.
    sf->DetectAspectChange();
    EXPECT_EQ(sf->GetAspect(), SafeFrame::Aspect::CameraIsNarrower);
    // Size 5 is half the view height, so the view is 10 high and 10 * 1024 / 768 = 13.3333 wide.
    EXPECT_NEAR(sf->CameraDimensions().x, 13.3333f, 1e-3);
    EXPECT_NEAR(sf->CameraDimensions().y, 10, 1e-4);
    EXPECT_NEAR(sf->SafeFrameDimensions().x, 13.3333f, 1e-3);
    // The full width is kept and the height follows from 16:9: 13.3333 * 9 / 16 = 7.5, which is
    // 0.75 of the view.
    EXPECT_NEAR(sf->SafeFrameDimensions().y, 7.5f, 1e-3);
    EXPECT_NEAR(sf->Scale(), 0.75f, 1e-4);
    ASSERT_NE(sf->TopStrip(), nullptr);
    EXPECT_NEAR(StripAt(sf, Strip::Location::Top).LocalPosition().y, 3.75f, 1e-3);
    EXPECT_NEAR(StripAt(sf, Strip::Location::Bottom).LocalPosition().y, -3.75f, 1e-3);
    // The 2.5 units left over are shared by two bars of 1.25 each, whose positions are the frame's
    // edges at plus and minus 7.5 / 2 = 3.75.
    EXPECT_NEAR(sf->TopStrip()->transform().LocalScale().y, 1.25f, 1e-3);
    // The left strip's thickness is read from its local y as well, and it is zero because the
    // frame fills the whole width.
    EXPECT_NEAR(StripAt(sf, Strip::Location::Left).LocalScale().y, 0, 1e-4);
}

TEST_F(SafeFrameView, SixteenByNineEqualsAndHacksHideTheStrips) {
    Engine::Screen::SetSize(1920, 1080);
    AddCamera(5);
    // Switching off on wide screens is disabled here, so any hiding is done through the renderers
    // and not by deactivating the root.
    SafeFrame* sf = Make(true, false);
    for (int i = 0; i < 16; ++i) world_.Tick(1.f / 60);
    EXPECT_EQ(sf->GetAspect(), SafeFrame::Aspect::CameraEquals);
    EXPECT_EQ(sf->SafeFrameDimensions().x, sf->CameraDimensions().x);
    EXPECT_NEAR(sf->TopStrip()->transform().LocalScale().y, 0, 1e-5);
    for (auto* r : root_->GetComponentsInChildren<Engine::SpriteRenderer>(true)) EXPECT_FALSE(r->Enabled());
}

TEST_F(SafeFrameView, NearlyDesignRatioHidesStripsThoughWider) {
    // 16:9 is 1.7778, so this view is wider by about 0.0003. With a height of 10, each side bar
    // would be under 0.002 units wide.
    Engine::Screen::SetSize(17781, 10000); // 1.7781
    AddCamera(5);
    SafeFrame* sf = Make(true, false);
    for (int i = 0; i < 16; ++i) world_.Tick(1.f / 60);
    EXPECT_EQ(sf->GetAspect(), SafeFrame::Aspect::CameraIsWider);
    for (auto* r : root_->GetComponentsInChildren<Engine::SpriteRenderer>(true)) EXPECT_FALSE(r->Enabled());
    // Hiding must be reversible: at 4:3 the bars are needed, and the same renderers have to come
    // back on.
    Engine::Screen::SetSize(1024, 768);
    for (int i = 0; i < 16; ++i) world_.Tick(1.f / 60);
    for (auto* r : root_->GetComponentsInChildren<Engine::SpriteRenderer>(true)) EXPECT_TRUE(r->Enabled());
}

TEST_F(SafeFrameView, WideScreenSwitchesTheSafeFrameOff) {
    // The ratio is 2.333, well beyond 16:9, and a single tick is enough to deactivate the root.
    Engine::Screen::SetSize(2520, 1080); // 21:9
    AddCamera(5);
    Make(true, true);
    world_.Tick(1.f / 60);
    EXPECT_FALSE(root_->ActiveSelf());
}

TEST_F(SafeFrameView, NoCameraOrNoViewMeasuresNothingAndDoesNotFail) {
    SafeFrame* sf = Make(true, true);
    for (int i = 0; i < 20; ++i) EXPECT_NO_THROW(world_.Tick(1.f / 60));
    EXPECT_EQ(sf->GetAspect(), SafeFrame::Aspect::NotDetectedYet);
    // With no camera the dimensions stay at zero, and the root must not be mistaken for a wide
    // view and switched off.
    EXPECT_EQ(sf->CameraDimensions().x, 0);
    EXPECT_TRUE(root_->ActiveSelf());

    AddCamera(5);
    Engine::Screen::SetSize(1024, 768);
    world_.Tick(1.f / 60);
    EXPECT_EQ(sf->GetAspect(), SafeFrame::Aspect::CameraIsNarrower);
    // Held by value, so the later comparison is with the numbers from before the view lost its
    // height.
    Engine::Vec2 measured = sf->SafeFrameDimensions();
    Engine::Screen::SetSize(1024, 0); // minimised
    for (int i = 0; i < 20; ++i) EXPECT_NO_THROW(world_.Tick(1.f / 60));
    EXPECT_EQ(sf->SafeFrameDimensions().x, measured.x);
    EXPECT_EQ(sf->SafeFrameDimensions().y, measured.y);
    EXPECT_EQ(sf->GetAspect(), SafeFrame::Aspect::CameraIsNarrower); // never back to NotDetectedYet
}

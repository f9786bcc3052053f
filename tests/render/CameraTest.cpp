/*
 * Checks how a camera maps screen pixels to world points and back, and which camera counts as the
 * main one. The parameterised test sets the global screen size, puts a camera into a fresh world,
 * compares known points and then sends pixels through world space and back. The screen size
 * outlives a test, so those that change it put 1280x720 back.
 */
#include "Engine/Render/Camera.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/World.h"
#include "Engine/Render/Screen.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace Engine;

namespace {
struct ScreenSize {
    int w, h;
    // Expected width divided by height, kept as a fraction: 2560/1080 reduces to 64/27, about
    // 2.370.
    float aspect;
};
class CameraRoundTrip : public ::testing::TestWithParam<ScreenSize> {
protected:
    void TearDown() override { Screen::SetSize(1280, 720); }
};
} // namespace

TEST_P(CameraRoundTrip, ScreenWorldScreenAndKnownPoints) {
    auto p = GetParam();
    Screen::SetSize(p.w, p.h);
    World w;
    auto* go = w.CreateObject("cam");
    // Off the origin on both axes, so a conversion that forgot the camera's position would fail.
    go->transform().SetPosition({3, -2, -10});
    auto* cam = go->AddComponent<Camera>();
    // Half the view's height in units: y runs from -7 to 3, and at 800x600 x runs from 3 - 6.667
    // to 3 + 6.667.
    cam->SetOrthographicSize(5);
    EXPECT_NEAR(cam->Aspect(), p.aspect, 1e-3);

    // Screen origin is bottom-left; the top-right corner is half the view away from the centre.
    Vec3 centre = cam->ScreenToWorldPoint({p.w / 2.f, p.h / 2.f, 0});
    EXPECT_NEAR(centre.x, 3, 1e-4);
    EXPECT_NEAR(centre.y, -2, 1e-4);
    Vec3 topRight = cam->ScreenToWorldPoint({static_cast<float>(p.w), static_cast<float>(p.h), 0});
    EXPECT_NEAR(topRight.x, 3 + 5 * p.aspect, 1e-3);
    EXPECT_NEAR(topRight.y, 3, 1e-4);
    Vec3 bottomLeft = cam->ScreenToWorldPoint({0, 0, 0});
    EXPECT_NEAR(bottomLeft.x, 3 - 5 * p.aspect, 1e-3);
    EXPECT_NEAR(bottomLeft.y, -7, 1e-4);

    // The tolerance below is in pixels.
    for (Vec3 s : {Vec3{0, 0, 0}, Vec3{17, 333, 0}, Vec3{p.w - 1.f, 5, 0}, Vec3{p.w * 0.3f, p.h * 0.9f, 0}}) {
        Vec3 back = cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s));
        EXPECT_NEAR(back.x, s.x, 1e-2);
        EXPECT_NEAR(back.y, s.y, 1e-2);
    }
    Ray ray = cam->ScreenPointToRay({p.w / 2.f, 0, 0});
    EXPECT_NEAR(ray.origin.x, 3, 1e-4);
    EXPECT_NEAR(ray.origin.y, -7, 1e-4);
    EXPECT_EQ(ray.direction, (Vec3{0, 0, 1}));
}

INSTANTIATE_TEST_SUITE_P(Aspects, CameraRoundTrip,
                         ::testing::Values(ScreenSize{800, 600, 4.f / 3}, ScreenSize{1920, 1080, 16.f / 9},
                                           ScreenSize{2560, 1080, 64.f / 27}));

TEST(Camera, ZeroSizedViewGivesFiniteAnswers) {
    // A plain width / height would be 0/0 here, which is NaN.
    Screen::SetSize(0, 0);
    World w;
    auto* cam = w.CreateObject("cam")->AddComponent<Camera>();
    EXPECT_EQ(cam->Aspect(), 0);
    Vec3 p = cam->ScreenToWorldPoint({10, 10, 0});
    Vec3 s = cam->WorldToScreenPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(s.x) && std::isfinite(s.y));
    Screen::SetSize(1280, 720);
}

TEST(Camera, MainPrefersTheTaggedCamera) {
    World w;
    auto* first = w.CreateObject("first")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), first);
    auto* tagged = w.CreateObject("tagged");
    tagged->SetTag("MainCamera");
    auto* main = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), main);
    // The tag does not help a disabled camera, so the choice falls back to the untagged one.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
}

/*
 * Checks the path from a virtual camera to the real one: framing moves the view towards the
 * followed target, extensions such as the confiner, the impulse listener or the x lock adjust the
 * result, and a world tick carries it to the Camera. Tests therefore move the target or change a
 * setting, tick, and read the position from the real camera. The fixture fixes the screen at 16:9
 * and the orthographic size at 5, which gives the half extents of 8.889 x 5 that the expected
 * numbers rest on.
 */
#include "Engine/CameraRig/BoxConfiner.h"
#include "Engine/CameraRig/CameraExtension.h"
#include "Engine/CameraRig/CameraRigSystem.h"
#include "Engine/CameraRig/FollowFraming.h"
#include "Engine/CameraRig/ImpulseListener.h"
#include "Engine/CameraRig/ImpulseSource.h"
#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace Engine;

namespace {
/// The level's sideways lock: the final stage replaces x.
class LockX : public CameraExtension {
public:
    float xPosition = 10;
    // Records each stage the hook is called for, to check both the order and the count.
    std::vector<CameraStage> stages;
    void PostPipelineStage(VirtualCamera&, CameraStage stage, CameraState& state, float) override {
        stages.push_back(stage);
        // Only the last stage writes x, so whatever earlier stages put there is replaced; y and z
        // pass through.
        if (stage == CameraStage::Finalize) state.rawPosition.x = xPosition;
    }
};

class Rig : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Screen::SetSize(1920, 1080);
        auto* camGo = world.CreateObject("Main Camera");
        camGo->transform().SetPosition({0, 0, -10});
        camera = camGo->AddComponent<Camera>();
        target = world.CreateObject("Kelo");
        auto* v = world.CreateObject("VCam");
        v->transform().SetPosition({0, 0, -10});
        vcam = v->AddComponent<VirtualCamera>();
        vcam->SetLensOrthographicSize(5);
        framing = v->AddComponent<FollowFraming>();
        // Tests that need the camera to arrive within a single tick set this to zero.
        framing->damping = {0.5f, 0.5f};
        vcam->SetFollow(&target->transform());
    }
    // The screen size is global and would otherwise carry over into later tests.
    void TearDown() override { Screen::SetSize(1280, 720); }
    Vec3 CamPos() const { return camera->transform().Position(); }

    World world;
    Camera* camera = nullptr;
    GameObject* target = nullptr;
    VirtualCamera* vcam = nullptr;
    FollowFraming* framing = nullptr;
};
} // namespace

TEST_F(Rig, FramingFollowsWithDampingAndRemovingItLeavesTheCameraStill) {
    // Lets the rig settle on the target at the origin first, so the next tick measures damping
    // from a known start.
    world.Tick(0.02f);
    target->transform().SetPosition({4, 2, 0});
    world.Tick(0.02f);
    // Damped: part of the way, not all of it.
    EXPECT_GT(CamPos().x, 0.1f);
    EXPECT_LT(CamPos().x, 3.0f);
    world.RunFor(0.5f, 0.02f);
    EXPECT_NEAR(CamPos().x, 4, 0.04f); // 99 % of the gap within the damping time
    EXPECT_NEAR(CamPos().y, 2, 0.04f);
    EXPECT_FLOAT_EQ(CamPos().z, -10);

    world.Destroy(framing);
    // Completes the removal before the target moves, so framing cannot follow the jump.
    world.EndFrame();
    Vec3 still = CamPos();
    target->transform().SetPosition({-6, -3, 0});
    world.RunFor(1.0f, 0.02f);
    EXPECT_EQ(CamPos(), still);
}

TEST_F(Rig, ClearedTargetStopsTheCameraAndDeadZoneHoldsIt) {
    framing->deadZone = {0.5f, 0.5f}; // half the view: +-4.44 x, +-2.5 y around the centre
    world.Tick(0.02f);
    target->transform().SetPosition({4, 2, 0});
    world.RunFor(1.0f, 0.02f);
    // Exact zero, not a tolerance: a target inside the dead zone must not cause even a slight
    // drift. (4, 2) lies within 4.44 x 2.5.
    EXPECT_EQ(CamPos().x, 0);
    EXPECT_EQ(CamPos().y, 0);
    target->transform().SetPosition({6.44f, 0, 0});
    world.RunFor(1.0f, 0.02f);
    // 6.44 - 4.44 = 2: the camera moves just enough to put the target on the edge of the zone.
    EXPECT_NEAR(CamPos().x, 2, 0.03f); // only the part beyond the dead zone
    vcam->SetFollow(nullptr);
    target->transform().SetPosition({20, 0, 0});
    world.RunFor(1.0f, 0.02f);
    EXPECT_NEAR(CamPos().x, 2, 0.03f);
}

TEST_F(Rig, ConfinerClampsTheViewAndOnlyRemeasuresOnInvalidate) {
    auto* box = world.CreateObject("Bounds");
    box->transform().SetPosition({0, 0, 0});
    auto* confiner = vcam->gameObject().AddComponent<BoxConfiner>();
    confiner->boundingObject.Reset(box);
    confiner->size = {30, 12};
    // Without damping each case reaches its final place in one tick, so the cases do not affect
    // each other.
    framing->damping = {0, 0};
    // The centre may move by the box half size less the view half size: 15 - 8.889 = 6.111 in x
    // and 6 - 5 = 1 in y. A target at (-100, -50) therefore ends at (-6.111, -1), while (3, 0.5)
    // is inside and left alone.
    struct Case {
        Vec3 target;
        Vec2 expected;
    };
    // 16:9 view of ortho 5: half extents 8.889 x 5; the box is 30 x 12 (half 15 x 6).
    for (Case c : {Case{{0, 0, 0}, {0, 0}}, Case{{100, 0, 0}, {15 - 8.8889f, 0}},
                   Case{{-100, -50, 0}, {-(15 - 8.8889f), -1}}, Case{{3, 0.5f, 0}, {3, 0.5f}}}) {
        target->transform().SetPosition(c.target);
        world.Tick(0.02f);
        EXPECT_NEAR(CamPos().x, c.expected.x, 1e-3) << c.target.x;
        EXPECT_NEAR(CamPos().y, c.expected.y, 1e-3) << c.target.y;
    }
    // The box grows, but the confiner keeps its cached shape until told to rebuild.
    target->transform().SetPosition({100, 100, 0});
    confiner->size = {30, 20};
    world.Tick(0.02f);
    // Still the old limit of 6 - 5 = 1; after the rebuild it becomes 10 - 5 = 5.
    EXPECT_NEAR(CamPos().y, 1, 1e-3);
    confiner->InvalidateCache();
    world.Tick(0.02f);
    EXPECT_NEAR(CamPos().y, 5, 1e-3);
    // One rebuild for the first use and one for InvalidateCache; the ticks in between and the size
    // change alone add none.
    EXPECT_EQ(confiner->CacheRebuilds(), 2);
    // Smaller than the view: centred on the box.
    confiner->size = {4, 4};
    confiner->InvalidateCache();
    world.Tick(0.02f);
    EXPECT_NEAR(CamPos().x, 0, 1e-3);
    EXPECT_NEAR(CamPos().y, 0, 1e-3);
}

TEST_F(Rig, FinalStageHookOverridesXAfterFramingAndConfiner) {
    auto* lock = vcam->gameObject().AddComponent<LockX>();
    framing->damping = {0, 0};
    target->transform().SetPosition({-30, 3, 0});
    world.Tick(0.02f);
    EXPECT_FLOAT_EQ(CamPos().x, 10);
    EXPECT_NEAR(CamPos().y, 3, 1e-4);
    // Read after exactly one tick: a second would append the three stages again. The x of 10
    // replaces the target's -30, while y still comes from framing.
    EXPECT_EQ(lock->stages, (std::vector<CameraStage>{CameraStage::Body, CameraStage::Noise, CameraStage::Finalize}));
    lock->xPosition = 4;
    world.Tick(0.02f);
    EXPECT_FLOAT_EQ(CamPos().x, 4);
}

TEST_F(Rig, ImpulseShakesOnlyAListeningCameraAndDecays) {
    framing->damping = {0, 0};
    auto* source = world.CreateObject("Shake")->AddComponent<ImpulseSource>();
    source->decay = 0.3f;
    world.Tick(0.02f);
    source->GenerateImpulseWithVelocity({0, 1, 0});
    world.RunFor(0.1f, 0.02f);
    EXPECT_EQ(CamPos().y, 0); // no listener
    // The listener needs an impulse of its own to react to, so a new one is sent after it is
    // added.
    vcam->gameObject().AddComponent<ImpulseListener>();
    source->GenerateImpulseWithVelocity({0, 1, 0});
    float maxOffset = 0;
    // Samples 0.2 s in small steps and keeps the largest offset, so the check does not depend on
    // when the shake peaks or which way it points.
    for (int i = 0; i < 20; ++i) {
        world.Tick(0.01f);
        maxOffset = std::max(maxOffset, std::fabs(CamPos().y));
    }
    EXPECT_GT(maxOffset, 0.3f);
    EXPECT_NEAR(vcam->transform().Position().y, 0, 1e-6); // the shake never moves the rig's own position
    // Together with the loop this makes 0.7 s, well past the 0.3 s decay, so no impulse may remain
    // and the camera is back at rest.
    world.RunFor(0.5f, 0.02f);
    EXPECT_EQ(world.System<CameraRigSystem>().LiveImpulses(), 0);
    EXPECT_NEAR(CamPos().y, 0, 1e-6);
}

TEST_F(Rig, LensSizeGoesToTheCameraAndAspectFollowsTheScreen) {
    vcam->SetLensOrthographicSize(6.6667f);
    world.Tick(0.02f);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 6.6667f);
    EXPECT_NEAR(vcam->LensAspect(), 16.f / 9, 1e-4);
    Screen::SetSize(1024, 768);
    // No tick after the resize: the aspect is taken from the current screen size when asked for,
    // 1024 / 768 = 1.3333.
    EXPECT_NEAR(vcam->LensAspect(), 4.f / 3, 1e-4);
}

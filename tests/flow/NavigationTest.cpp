/*
 * Exercises scene navigation, the lens growth on narrow screens and the one-off shift of a body's
 * centre of mass, each against a small world built in code. Scene changes are requested through
 * PlayerApp::Scenes and carried out by a world tick, after which the current and previous names
 * are read back. The lens cases change the screen size and then either call Rescale directly or
 * let ticks trigger it. Scene names and screen size are global state, so the fixtures put them
 * back around each case.
 */
#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scenes/SceneManager.h"
#include "Flow/CenterOfMass.h"
#include "Flow/IntermezzoSO.h"
#include "Flow/LevelSO.h"
#include "Flow/PlayerApp.h"
#include "Flow/UnzoomOnNarrowViewportsVCam.h"
#include "core/TestSupport.h"
#include <gtest/gtest.h>

namespace {

// Provides a build list of four empty scenes. The cases look at scene names and log messages, so
// the scene files need no objects.
class SceneCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetConsoleEnabled(false);
        for (const char* s : {"Startup", "Home", "LevelSelect", "L1"})
            assets_.Write(std::string("scenes/") + s + ".json", R"({"objects":[]})");
        // The order matters: LoadNextScene from "Startup" is expected to reach "Home", the entry
        // after it.
        Engine::SceneManager::SetBuildList({"Startup", "Home", "LevelSelect", "L1"});
        Engine::SceneManager::Attach(world_);
        // Scenes is used through static calls, so names recorded by an earlier case would
        // otherwise still be there. The reset comes before the hook and before the first load.
        PlayerApp::Scenes::ResetForTests();
        PlayerApp::SceneLoadHook();
    }
    void TearDown() override {
        PlayerApp::Scenes::ResetForTests();
        world_.Clear();
        Engine::SceneManager::Reset();
        Engine::Log::SetConsoleEnabled(true);
    }
    TestSupport::TempAssets assets_;
    Engine::World world_;
};

} // namespace

TEST_F(SceneCatalogue, RecordsCurrentAndPreviousSceneOnEveryLoad) {
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Startup"));
    EXPECT_EQ(PlayerApp::Scenes::Loaded(), "Startup");
    // Nothing was loaded before the first scene, so the previous name is empty rather than a copy
    // of the current one.
    EXPECT_EQ(PlayerApp::Scenes::PreviouslyLoaded(), "");

    PlayerApp::Scenes::LoadNextScene(); // takes effect at the end of the frame
    world_.Tick(1.f / 60);
    EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "Home");
    EXPECT_EQ(PlayerApp::Scenes::PreviouslyLoaded(), "Startup");
    EXPECT_EQ(PlayerApp::Scenes::Loaded(), "Home");
    EXPECT_TRUE(PlayerApp::Scenes::Startup().WasPrevious());
    EXPECT_FALSE(PlayerApp::Scenes::Home().WasPrevious());

    // A restart counts as a load too: "Home" moves into the previous slot and is recorded again as
    // current, so both names end up equal.
    PlayerApp::Scenes::RestartCurrentScene();
    world_.Tick(1.f / 60);
    EXPECT_EQ(PlayerApp::Scenes::PreviouslyLoaded(), "Home");
    EXPECT_EQ(PlayerApp::Scenes::Loaded(), "Home");

    auto level = std::make_unique<LevelSO>();
    level->levelId = "L1";
    PlayerApp::Scenes::LoadLevelScene(level.get());
    world_.Tick(1.f / 60);
    EXPECT_EQ(PlayerApp::Scenes::Loaded(), "L1");
}

TEST_F(SceneCatalogue, SceneOutsideTheBuildWarnsButIsNamed) {
    // The capture has to exist before the Scene is built, because the constructor itself writes
    // the warning.
    Engine::LogCapture log;
    PlayerApp::Scenes::Scene s("Outro");
    EXPECT_EQ(s.Name, "Outro");
    EXPECT_EQ(static_cast<const std::string&>(s), "Outro");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "Scene called 'Outro', referenced in PlayerApp, is not included in build."));
    PlayerApp::Scenes::Scene inBuild("Home");
    // The single warning belongs to "Outro"; "Home" is in the build list and adds none.
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Warning), 1);
}

TEST_F(SceneCatalogue, DestinationsNotBuiltYetOnlyLogThatTheyAreMissing) {
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Home"));
    Engine::LogCapture log;
    // Neither "Intro" nor "Intermezzo07" is in the build list. Each request leaves an error naming
    // its target, and the tick that would carry out a load changes neither the active scene nor
    // the recorded name.
    PlayerApp::Scenes::Intro().Load();
    auto intermezzo = std::make_unique<IntermezzoSO>();
    intermezzo->intermezzoId = "Intermezzo07";
    PlayerApp::Scenes::LoadIntermezzoScene(intermezzo.get());
    world_.Tick(1.f / 60);
    EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "Home");
    EXPECT_EQ(PlayerApp::Scenes::Loaded(), "Home");
    EXPECT_TRUE(log.ContainsPart(Engine::LogLevel::Error, "'Intro'"));
    EXPECT_TRUE(log.ContainsPart(Engine::LogLevel::Error, "'Intermezzo07'"));
}

TEST(PlayerAppTags, NamesTheTagsScenesCarry) {
    EXPECT_STREQ(PlayerApp::Tags::Player, "Player");
    EXPECT_STREQ(PlayerApp::Tags::Leaf, "Leaf");
    EXPECT_STREQ(PlayerApp::Tags::PlayerBlowerAirstream, "PlayerBlowerAirstream");
    EXPECT_STREQ(PlayerApp::Tags::VirtualGamepadButton, "VirtualGamepadButton");
    EXPECT_STREQ(PlayerApp::Tags::DecoBombBall, "DecoBombBall");
    EXPECT_STREQ(PlayerApp::Tags::GameController, "GameController");
}

namespace {

class Unzoom : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Screen::SetSize(1280, 720);
        auto* camObj = world_.CreateObject("Main Camera");
        camera_ = camObj->AddComponent<Engine::Camera>();
        auto* rig = world_.CreateObject("VCam");
        vcam_ = rig->AddComponent<Engine::VirtualCamera>();
        vcam_->SetOutputCamera(camera_);
        // Every lens expectation below starts from this size of 10.
        vcam_->SetLensOrthographicSize(10);
    }
    void TearDown() override {
        world_.Clear();
        Engine::Screen::SetSize(1280, 720);
    }
    // Adds the component to an inactive object, so that the camera reference and the rescale
    // moment are already set when activation starts it. Activating first would run the creation
    // step without them.
    UnzoomOnNarrowViewportsVCam* AddUnzoom(UnzoomOnNarrowViewportsVCam::InitialRescale when) {
        auto* go = world_.CreateObject("Unzoom");
        go->SetActive(false);
        auto* u = go->AddComponent<UnzoomOnNarrowViewportsVCam>();
        u->virtualCamera.Reset(vcam_);
        u->initialRescale = when;
        go->SetActive(true);
        return u;
    }
    Engine::World world_;
    Engine::Camera* camera_ = nullptr;
    Engine::VirtualCamera* vcam_ = nullptr;
};

} // namespace

TEST_F(Unzoom, NarrowScreensGrowTheLensAndWideOnesRestoreIt) {
    Engine::Screen::SetSize(1024, 768); // 4:3
    auto* u = AddUnzoom(UnzoomOnNarrowViewportsVCam::InitialRescale::OnCreation);
    EXPECT_EQ(u->initialOrthographicSize, 10);
    // The lens grows by the design ratio over the screen ratio: (16/9) / (4/3) = 1.3333, and 10 *
    // 1.3333 = 13.3333.
    EXPECT_NEAR(vcam_->LensOrthographicSize(), 13.3333f, 1e-3);

    Engine::Screen::SetSize(2000, 1000); // 2:1
    u->Rescale();
    // A 2:1 screen is wider than 16:9. The lens returns to the stored 10 and does not shrink below
    // it.
    EXPECT_FLOAT_EQ(vcam_->LensOrthographicSize(), 10);

    // Back to the same narrow screen: it must grow again.
    Engine::Screen::SetSize(1024, 768);
    u->Rescale();
    EXPECT_NEAR(vcam_->LensOrthographicSize(), 13.3333f, 1e-3);

    Engine::Screen::SetSize(1920, 1080); // exactly 16:9
    u->Rescale();
    EXPECT_NEAR(vcam_->LensOrthographicSize(), 10, 1e-4);
}

TEST_F(Unzoom, ZeroSizedViewKeepsTheLens) {
    Engine::Screen::SetSize(1024, 768);
    auto* u = AddUnzoom(UnzoomOnNarrowViewportsVCam::InitialRescale::OnCreation);
    float before = vcam_->LensOrthographicSize();
    // A height of 0 gives no usable width-to-height ratio, so Rescale has to leave the lens alone.
    // An infinite or NaN size here would also spoil the later return to 1024 x 768.
    Engine::Screen::SetSize(1024, 0); // minimised
    u->Rescale();
    EXPECT_FLOAT_EQ(vcam_->LensOrthographicSize(), before);
    EXPECT_TRUE(std::isfinite(vcam_->LensOrthographicSize()));
    Engine::Screen::SetSize(1024, 768);
    u->Rescale();
    EXPECT_FLOAT_EQ(vcam_->LensOrthographicSize(), before);
}

TEST_F(Unzoom, RescalesOnTheChosenFrameAndThenEveryNthFrame) {
    Engine::Screen::SetSize(1024, 768);
    auto* u = AddUnzoom(UnzoomOnNarrowViewportsVCam::InitialRescale::OneFrameLater);
    EXPECT_FLOAT_EQ(vcam_->LensOrthographicSize(), 10);
    world_.Tick(1.f / 60); // first frame: not yet
    EXPECT_FLOAT_EQ(vcam_->LensOrthographicSize(), 10);
    world_.Tick(1.f / 60); // one frame later
    EXPECT_NEAR(vcam_->LensOrthographicSize(), 13.3333f, 1e-3);

    Engine::Screen::SetSize(2000, 1000);
    int frames = 0;
    // The limit of 40 ends the loop if the lens never comes back. The comparison is exact, so the
    // restored size must be 10 itself and not a value close to it.
    while (vcam_->LensOrthographicSize() != 10 && frames < 40) {
        world_.Tick(1.f / 60);
        ++frames;
    }
    // The screen may change at any point between two periodic checks, so the wait can be anything
    // up to one full interval.
    EXPECT_LE(frames, u->recalculateEveryNthFrame);
    EXPECT_FLOAT_EQ(vcam_->LensOrthographicSize(), 10);
}

TEST(CentreOfMass, IsMovedOnceOnCreation) {
    Engine::World world;
    auto* go = world.CreateObject("Seesaw");
    // The offset is filled in while the object is inactive, because it is applied once, on
    // creation.
    go->SetActive(false);
    auto* body = go->AddComponent<Engine::Rigidbody2D>();
    go->AddComponent<Engine::BoxCollider2D>();
    auto* com = go->AddComponent<CenterOfMass>();
    com->centerOfMass = {0.5f, -0.25f};
    go->SetActive(true);
    world.StepPhysics();
    EXPECT_NEAR(body->CenterOfMass().x, 0.5f, 1e-5);
    EXPECT_NEAR(body->CenterOfMass().y, -0.25f, 1e-5);
    com->centerOfMass = {0, 0}; // later edits are not applied
    world.StepPhysics();
    EXPECT_NEAR(body->CenterOfMass().x, 0.5f, 1e-5);
    world.Clear();
}

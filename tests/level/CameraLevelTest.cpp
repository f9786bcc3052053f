// The level's camera pieces: registration in the shared managers, the confiner's height on narrow
// screens and the sideways lock.
#include "Engine/CameraRig/BoxConfiner.h"
#include "Engine/CameraRig/FollowFraming.h"
#include "Engine/CameraRig/ImpulseSource.h"
#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scenes/SceneLoader.h"
#include "Flow/UnzoomOnNarrowViewportsVCam.h"
#include "Game/Camera/CameraConfinerController.h"
#include "Game/Camera/CameraFollowPlayer.h"
#include "Game/Camera/CameraLockAxis.h"
#include "Game/Camera/ImpulseSourceController.h"
#include "Game/Camera/ImpulseSourceManager.h"
#include "Game/Camera/VCamController.h"
#include "Game/Camera/VCamManager.h"
#include "core/TestSupport.h"
#include <gtest/gtest.h>

using namespace Engine;

namespace {

/// A level camera rig as the template lays it out: output camera with the safe frame, a virtual
/// camera confined to a 40 × 33 box, the shake source, and Kelo to follow.
const char* kRig = R"({"objects":[
  {"id":1,"name":"Main Camera","tag":"MainCamera","position":[0,0,-10],
   "components":[{"type":"Camera","id":2,"orthographicSize":8}],
   "children":[{"id":3,"name":"SafeFrame","position":[0,0,10],"components":[{"type":"SafeFrame","id":4}],
     "children":[
       {"id":5,"name":"Top","components":[{"type":"Strip","id":6,"location":0}]},
       {"id":7,"name":"Bottom","rotation":[0,0,180],"components":[{"type":"Strip","id":8,"location":1}]},
       {"id":9,"name":"Left","rotation":[0,0,90],"components":[{"type":"Strip","id":10,"location":2}]},
       {"id":11,"name":"Right","rotation":[0,0,-90],"components":[{"type":"Strip","id":12,"location":3}]}]}]},
  {"id":20,"name":"Bounds","position":[20,16.5,0],"components":[{"type":"BoxCollider2D","id":21,"isTrigger":true,"size":[40,33]},
    {"type":"CameraConfinerController","id":22,"col":{"ref":20},"safeFrame":{"ref":3},"confiner":{"ref":30}}]},
  {"id":30,"name":"VCam","position":[0,0,-10],"components":[
    {"type":"VirtualCamera","id":31,"orthographicSize":8,"follow":{"ref":50}},
    {"type":"FollowFraming","id":32,"damping":[0,0]},
    {"type":"BoxConfiner","id":33,"boundingObject":{"ref":20}},
    {"type":"VCamController","id":34,"manager":"data/VCamManager"}]},
  {"id":40,"name":"Shake","components":[{"type":"ImpulseSource","id":41},
    {"type":"ImpulseSourceController","id":42,"manager":"data/ImpulseSourceManager"}]},
  {"id":50,"name":"Kelo","position":[6,3,0]}]})";

class CameraLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        assets.Write("data/VCamManager.json", R"({"type":"VCamManager"})");
        assets.Write("data/ImpulseSourceManager.json", R"({"type":"ImpulseSourceManager"})");
        Time::Reset();
        Screen::SetSize(1280, 720);
        world.MakeCurrent();
    }
    void TearDown() override {
        world.Clear();
        Screen::SetSize(1280, 720);
        Log::SetConsoleEnabled(true);
    }
    std::vector<GameObject*> Build(const char* text) {
        std::vector<GameObject*> roots;
        EXPECT_TRUE(SceneLoader::Build(Json::parse(text), "scenes/Rig.json", world, nullptr, roots));
        return roots;
    }
    GameObject* Find(const std::string& name) const { return world.FindObjectByName(name); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.f / 60);
    }
    static VCamManager* VCams() { return AssetDatabase::Get().Load<VCamManager>("data/VCamManager"); }
    static ImpulseSourceManager* Shakes() {
        return AssetDatabase::Get().Load<ImpulseSourceManager>("data/ImpulseSourceManager");
    }
    Vec2 BoxSize() const { return Find("Bounds")->GetComponent<BoxCollider2D>()->Size(); }
    int Rebuilds() const { return Find("VCam")->GetComponent<BoxConfiner>()->CacheRebuilds(); }

    TestSupport::TempAssets assets;
    World world;
};

TEST_F(CameraLevelTest, CameraPiecesRegisterInTheirManagersAndTheLatestWins) {
    Build(kRig);
    auto* vcamController = Find("VCam")->GetComponent<VCamController>();
    ASSERT_EQ(VCams()->Controller(), vcamController);
    EXPECT_EQ(vcamController->VirtualCamera(), Find("VCam")->GetComponent<VirtualCamera>());
    ASSERT_NE(Shakes()->Controller(), nullptr);
    EXPECT_EQ(Shakes()->Controller()->ImpulseSource(), Find("Shake")->GetComponent<ImpulseSource>());

    // The pit clears the follow target through the manager; the camera then stands still.
    Frames(2);
    Vec3 before = Camera::Main()->transform().Position();
    VCams()->Controller()->SetTarget(nullptr);
    Find("Kelo")->transform().SetPosition({30, 20, 0});
    Frames(5);
    EXPECT_EQ(Camera::Main()->transform().Position(), before);
    auto* kelo = &Find("Kelo")->transform();
    VCams()->Controller()->SetTarget(kelo);
    EXPECT_EQ(VCams()->Controller()->VirtualCamera()->Follow(), kelo);

    // A later camera replaces the earlier one; once it is gone the manager reads empty.
    GameObject* second = Build(R"({"objects":[{"id":1,"name":"VCam2","components":[{"type":"VirtualCamera","id":2},
        {"type":"VCamController","id":3,"manager":"data/VCamManager"}]}]})")[0];
    auto* c2 = second->GetComponent<VCamController>();
    EXPECT_EQ(VCams()->Controller(), c2);
    world.Destroy(second);
    world.EndFrame();
    EXPECT_EQ(VCams()->Controller(), nullptr);
}

TEST_F(CameraLevelTest, NarrowScreensGrowTheConfinerByTheStripsAndUnchangedScreensChangeNothing) {
    Screen::SetSize(1024, 768); // 4:3
    Build(kRig);
    EXPECT_EQ(BoxSize(), (Vec2{40, 33})) << "nothing changes before the first frame";
    LogCapture logs;
    Frames(1);
    // View 16 high and 21.33 wide; the 16:9 safe frame inside it is 12 high, so each strip is 2.
    EXPECT_NEAR(BoxSize().x, 40, 1e-4f);
    EXPECT_NEAR(BoxSize().y, 37, 1e-3f);
    EXPECT_TRUE(logs.Contains("SafeFrameStrip Vertical scale = 2")) << logs.Dump();
    int rebuilds = Rebuilds();
    EXPECT_GE(rebuilds, 1);
    // The camera reaches the box's grown edges: Kelo near the bottom lets the view sink 2 below it.
    Find("Kelo")->transform().SetPosition({6, 0, 0});
    Frames(1);
    EXPECT_NEAR(Camera::Main()->transform().Position().y, 8 - 2, 1e-3f);

    // The check runs every 15th frame; with the same screen it finds nothing to do.
    logs.Clear();
    Frames(30);
    EXPECT_EQ(logs.Count("SafeFrameStrip"), 0);
    EXPECT_EQ(logs.Count("confiner"), 0);
    EXPECT_EQ(Rebuilds(), rebuilds);

    // Back on a 16:9 screen the authored box returns within 15 frames.
    Screen::SetSize(1280, 720);
    Frames(15);
    EXPECT_EQ(BoxSize(), (Vec2{40, 33}));
    EXPECT_EQ(Rebuilds(), rebuilds + 1);
    EXPECT_EQ(logs.Count("SafeFrameStrip"), 0);
}

TEST_F(CameraLevelTest, ExtraGapsAreMeasuredFromTheAuthoredBox) {
    Build(kRig);
    auto* ccc = Find("Bounds")->GetComponent<CameraConfinerController>();
    EXPECT_EQ(ccc->initialColSize, (Vec2{40, 33}));
    ccc->AddExtraGaps(1.5f);
    ccc->AddExtraGaps(1.5f); // not cumulative
    EXPECT_EQ(BoxSize(), (Vec2{40, 36}));
    ccc->ResetExtraGaps();
    EXPECT_EQ(BoxSize(), (Vec2{40, 33}));

    // Without a safe frame the box keeps its size and nothing fails.
    ccc->safeFrame.Reset();
    LogCapture logs;
    ccc->RecalculateConfinerHeight();
    Frames(16);
    EXPECT_EQ(BoxSize(), (Vec2{40, 33}));
    EXPECT_EQ(logs.CountLevel(LogLevel::Error), 0);
}

TEST_F(CameraLevelTest, LockAxisHoldsTheCameraAtItsXWhileYStillFollows) {
    Build(kRig);
    GameObject* vcamGo = Find("VCam");
    vcamGo->GetComponent<BoxConfiner>()->SetEnabled(false);
    auto* lock = vcamGo->AddComponent<CameraLockAxis>();
    EXPECT_FLOAT_EQ(lock->xPosition, 10);
    Find("Kelo")->transform().SetPosition({30, 12, 0});
    Frames(2);
    Vec3 cam = Camera::Main()->transform().Position();
    EXPECT_FLOAT_EQ(cam.x, 10);
    EXPECT_NEAR(cam.y, 12, 1e-3f);
    lock->xPosition = -4;
    Find("Kelo")->transform().SetPosition({-30, 5, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(Camera::Main()->transform().Position().x, -4);
    EXPECT_NEAR(Camera::Main()->transform().Position().y, 5, 1e-3f);
}

TEST_F(CameraLevelTest, TheRigFollowsTheTaggedCharacterRootUnlessATargetIsAuthored) {
    // Kelo's blower carries the same tag further down; the root is listed after a decoy root that
    // is inactive.
    Build(R"({"objects":[
      {"id":1,"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera","id":2}]},
      {"id":5,"name":"Sleeping Kelo","tag":"Player","active":false},
      {"id":10,"name":"Kelo","tag":"Player","position":[3,1,0],"children":[{"id":11,"name":"Feet","tag":"Player"}]},
      {"id":20,"name":"VCam","components":[{"type":"VirtualCamera","id":21},{"type":"CameraFollowPlayer","id":22}]},
      {"id":30,"name":"VCam2","components":[{"type":"VirtualCamera","id":31,"follow":{"ref":40},"priority":0},
                                           {"type":"CameraFollowPlayer","id":32}]},
      {"id":40,"name":"Marker"}]})");
    Frames(1);
    EXPECT_EQ(Find("VCam")->GetComponent<VirtualCamera>()->Follow(), &Find("Kelo")->transform());
    EXPECT_EQ(Find("VCam2")->GetComponent<VirtualCamera>()->Follow(), &Find("Marker")->transform());

    // With nobody to follow it says so and the camera stays put.
    world.Clear();
    LogCapture logs;
    Build(R"({"objects":[{"id":20,"name":"VCam","components":[{"type":"VirtualCamera","id":21},
        {"type":"CameraFollowPlayer","id":22}]}]})");
    Frames(1);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "CameraFollowPlayer: no object tagged 'Player' to follow."));
    EXPECT_EQ(Find("VCam")->GetComponent<VirtualCamera>()->Follow(), nullptr);
}

} // namespace

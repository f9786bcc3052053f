#include "Engine/App/App.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/NullAudioBackend.h"
#include "Engine/CameraRig/CameraExtension.h"
#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/Sequences/Sequence.h"
#include "Engine/Tween/Tweens.h"
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace Engine;

namespace {
// What ran, in order, tagged with the frame it ran in.
std::vector<std::pair<int64_t, std::string>> g_trace;
void Note(const std::string& what) { g_trace.emplace_back(Time::FrameCount(), what); }

/// A behaviour with a physics step, a frame call, a late call, a sequence and a tween.
class StageProbe : public Behaviour {
public:
    void OnFirstFrame() override {
        StartSequence(EveryFrame());
        Tweens::Float(
            this, this, [] { return 0.f; }, 1.f, 100.f, [](float) { Note("tween"); });
    }
    void OnPhysicsStep() override { Note("fixed step"); }
    void OnFrame() override { Note("behaviour"); }
    void OnLateFrame() override { Note("late"); }

private:
    Sequence EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            Note("sequence");
        }
    }
};

/// The live virtual camera's last stage.
class RigProbe : public CameraExtension {
public:
    void PostPipelineStage(VirtualCamera&, CameraStage stage, CameraState&, float) override {
        if (stage == CameraStage::Finalize) Note("camera rig");
    }
};

/// The voice pool refreshes a playing voice once per frame, in the audio stage.
class AudioProbe : public NullAudioBackend {
public:
    void Set(int, float, float, bool) override { Note("audio"); }
};

/// Builds the probes into the current world; the clip must outlive the run.
void AddProbes(World& world, AudioClip& clip) {
    world.CreateObject("Probe")->AddComponent<StageProbe>();
    auto* cam = world.CreateObject("Main Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    auto* vcam = world.CreateObject("VCam");
    vcam->AddComponent<VirtualCamera>();
    vcam->AddComponent<RigProbe>();
    auto* source = world.CreateObject("Sound")->AddComponent<AudioSource>();
    source->SetClip(&clip);
    source->SetLoop(true);
    source->Play();
}

/// What ran in the third frame: at 60 frames a second with 0.02 s steps, it has a physics step.
std::vector<std::string> ThirdFrame() {
    std::vector<std::string> out;
    int64_t first = g_trace.empty() ? 0 : g_trace.front().first;
    for (auto& [frame, what] : g_trace)
        if (frame == first + 2) out.push_back(what);
    return out;
}

std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
}
} // namespace

TEST(FrameOrder, AppRunsTheStagesInItsWrittenOrderAndWorldUpdateRunsTheSame) {
    auto clip = AudioClip::Silence(1.f, 1000, "Loop");
    const std::vector<std::string> expected = {"fixed step", "behaviour",  "sequence", "tween",
                                               "late",       "camera rig", "audio"};

    // The game's own frame, headless, over a small engine scene.
    std::random_device rd;
    auto data = std::filesystem::temp_directory_path() / ("kelo-frame-order-" + std::to_string(rd()));
    AppConfig config;
    config.headless = true;
    config.scene = "EngineDemo";
    config.dataDir = data.string();
    ASSERT_EQ(App::Init(config), 0);
    g_trace.clear();
    AddProbes(World::Current(), *clip);
    AudioEngine::Get().UseBackend(std::make_unique<AudioProbe>());
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(App::Frame());
    std::vector<std::string> app = ThirdFrame();
    EXPECT_EQ(App::Shutdown(), 0);
    EXPECT_EQ(Joined(app), Joined(expected));

    // A world driven on its own, as tests drive one, runs the same order.
    {
        Time::Reset();
        AudioEngine::Get().UseBackend(std::make_unique<AudioProbe>());
        World world;
        g_trace.clear();
        AddProbes(world, *clip);
        for (int i = 0; i < 4; ++i) world.Tick(1.f / 60.f);
        EXPECT_EQ(Joined(ThirdFrame()), Joined(app));
        world.Clear();
    }
    AudioEngine::Get().UseNullBackend();
    PreferenceStore::ResetForTests();
    SceneManager::Reset();
    AssetDatabase::Get().Clear();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

namespace {
/// Systems that count their fixed steps; the first one makes a new kind of system in its step,
/// like a contact handler whose first sound makes the audio system.
int g_systemSteps[8];
template <int N> class CountingSystem : public WorldSystem {
public:
    explicit CountingSystem(World& w) : world_(w) {}
    int Order() const override { return N == 7 ? -100 : N; }
    void FixedStep() override {
        ++g_systemSteps[N];
        if (N == 0) world_.System<CountingSystem<7>>();
    }

private:
    World& world_;
};
} // namespace

TEST(WorldSystems, ASystemMadeDuringAFixedStepJoinsFromTheNextStepAndTheOthersRunOnce) {
    World w;
    std::fill(std::begin(g_systemSteps), std::end(g_systemSteps), 0);
    w.System<CountingSystem<0>>();
    w.System<CountingSystem<1>>();
    w.System<CountingSystem<2>>();
    w.System<CountingSystem<3>>();
    w.StepPhysics();
    // The new system sorts first; it must not shift the list under the running step.
    EXPECT_EQ(g_systemSteps[0], 1);
    EXPECT_EQ(g_systemSteps[1], 1);
    EXPECT_EQ(g_systemSteps[2], 1);
    EXPECT_EQ(g_systemSteps[3], 1);
    EXPECT_EQ(g_systemSteps[7], 0);
    w.StepPhysics();
    for (int n : {0, 1, 2, 3, 7}) EXPECT_EQ(g_systemSteps[n], n == 7 ? 1 : 2) << n;
}

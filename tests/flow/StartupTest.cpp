/*
 * Runs the startup scene from its first load to the change to "Home", and checks the logging and
 * web page calls around it. The scene file holds a Pimlo object, which reads a configuration, and
 * a Jingle, which plays a sound and then moves on when the clip ends or the player releases a key
 * or button. Each case writes its configuration, calls Start and then advances frame by frame.
 * Audio, keyboard, scene manager and Trace::Verbose are shared state, which the fixture resets.
 */
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Input/Mouse.h"
#include "Engine/Scenes/SceneManager.h"
#include "Flow/PlayerApp.h"
#include "Orbelin/Animations/Jingle.h"
#include "Orbelin/Animations/JingleAnimationCallback.h"
#include "Orbelin/Core/Pimlo.h"
#include "Orbelin/Events/IntegrativeContainerEvent.h"
#include "Orbelin/Tools/Trace.h"
#include "core/TestSupport.h"
#include <gtest/gtest.h>

using Orbelin::Animations::Jingle;
using Orbelin::Core::Pimlo;
using Orbelin::Tools::Trace;

namespace {

constexpr float kDt = 1.f / 60.f;
// The audio source has playOnAwake off, so a sound that plays was started by the Jingle. The
// animated child carries the callback that reports the end of the clip.
const char* kStartup = R"({"objects":[
  {"id":1,"name":"Pimlo","components":[{"type":"Pimlo","id":2,"applicationConfig":"data/AppConfig"}]},
  {"id":10,"name":"Jingle","components":[{"type":"AudioSource","id":11,"playOnAwake":false},{"type":"Jingle","id":12}],
   "children":[{"id":20,"name":"Ident","components":[{"type":"JingleAnimationCallback","id":21}]}]}]})";

class StartupScene : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetConsoleEnabled(false);
        Engine::Time::Reset();
        Engine::AudioEngine::Get().UseNullBackend(32);
        Engine::Keyboard::Reset();
        // A static switch that the loaded configuration or a case may turn on, so it is reset on
        // both sides of every case.
        Trace::Verbose = false;
        assets_.Write("scenes/Startup.json", kStartup);
        assets_.Write("scenes/Home.json", R"({"objects":[{"id":1,"name":"HomeMarker"}]})");
        Engine::SceneManager::SetBuildList({"Startup", "Home"});
        Engine::SceneManager::Attach(world_);
        clip_ = Engine::AudioClip::Silence(3.f, 1000, "jingle");
    }
    void TearDown() override {
        world_.Clear();
        Engine::SceneManager::Reset();
        Engine::Keyboard::Reset();
        Engine::AudioEngine::Get().SetMasterVolume(1);
        Trace::Verbose = false;
        Engine::Log::SetConsoleEnabled(true);
    }
    // Must be called before Start, since the configuration is read when the scene loads. In the
    // cases below a playback of 0 lets the jingle sound and 1 keeps it silent.
    void Config(int playback, bool verbose = true) {
        assets_.Write(
            "data/AppConfig.json",
            R"({"type":"ApplicationConfig","verbose":)" + std::string(verbose ? "true" : "false") +
                R"(,"networkServises":0,"serverMobileAndEditor":1,"UUID":"u","switchTokenKey":0,"playback":)" +
                std::to_string(playback) + R"(,"playInEditor":false})");
    }
    /// Loads the first scene; the jingle object is kept across the scene change so it can be watched.
    Jingle* Start() {
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns a pointer. The null check below keeps the failure from becoming a
        // crash.
        EXPECT_TRUE(Engine::SceneManager::LoadSceneNow("Startup"));
        auto* j = world_.FindObjectOfType<Jingle>();
        EXPECT_NE(j, nullptr);
        if (j) {
            // The scene names no clip, so one is set before the first frame. The source gets a raw
            // pointer, and clip_ keeps the clip alive.
            j->GetAudioSource()->SetClip(clip_.get());
            world_.DontDestroyOnLoad(&j->gameObject());
        }
        return j;
    }
    // Input set before this call is seen by the tick and only then cleared by BeginFrame. With the
    // order reversed, a key release would be gone before any component could read it.
    void Frame() {
        world_.Tick(kDt);
        Engine::Keyboard::BeginFrame();
        Engine::Mouse::BeginFrame();
    }
    // Takes two frames, so that the press and the release are each seen in a frame of their own.
    void ReleaseSpace() {
        Engine::Keyboard::SetKey("space", true);
        Frame();
        Engine::Keyboard::SetKey("space", false);
        Frame();
    }
    bool OnHome() const { return Engine::SceneManager::ActiveSceneName() == "Home"; }

    TestSupport::TempAssets assets_;
    Engine::World world_;
    std::unique_ptr<Engine::AudioClip> clip_;
};

} // namespace

TEST_F(StartupScene, JingleStartsAfterATenthOfASecondAndWaitsForItsEnd) {
    Config(0);
    Engine::LogCapture log;
    Jingle* j = Start();
    EXPECT_TRUE(log.Contains("\xE2\x81\x9E\xE2\x81\x9E\xE2\x81\x9E Pimlo instance init"));
    ASSERT_EQ(Pimlo::Instance(), world_.FindObjectOfType<Pimlo>());
    Frame();
    EXPECT_FALSE(j->GetAudioSource()->IsPlaying()); // still inside the first 0.1 s
    // Together with the frame above this makes 11 frames, or 0.183 s, which is past the 0.1 s
    // delay.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(j->GetAudioSource()->IsPlaying());
    for (int i = 0; i < 60; ++i) Frame();
    // More than a second has gone by, but the scene changes on the callback and not on a timer.
    EXPECT_FALSE(OnHome());

    // The event at the end of the clip, on the animated child.
    world_.FindObjectOfType<Orbelin::Animations::JingleAnimationCallback>(true)->JingleComplete_Callback();
    Frame();
    EXPECT_TRUE(OnHome());
    EXPECT_FALSE(j->GetAudioSource()->IsPlaying());
    // Build indices start at 0, so 1 is "Home".
    EXPECT_TRUE(log.Contains("\xE2\x81\x9E\xE2\x81\x9E\xE2\x81\x9E LoadNextScene: build index 1"));
    // The framework survives the load.
    EXPECT_NE(Pimlo::Instance(), nullptr);
}

TEST_F(StartupScene, SkipInTheFirstTenthCancelsTheSoundAndLoadsTheNextSceneOnce) {
    Config(0);
    Engine::LogCapture log;
    Jingle* j = Start();
    ReleaseSpace(); // two frames: 0.033 s
    EXPECT_TRUE(OnHome());
    EXPECT_FALSE(j->DetectUserInput());
    // Half a second takes the run well past the moment at which the sound would have started.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(j->GetAudioSource()->IsPlaying()); // the pending start was cancelled
    // More input after the skip, by key and by mouse, must not ask for the next scene again; the
    // log count below proves it.
    ReleaseSpace();
    Engine::Mouse::OnButton(0, true);
    Frame();
    Engine::Mouse::OnButton(0, false);
    Frame();
    EXPECT_EQ(log.Count("LoadNextScene: build index 1"), 1);
}

TEST_F(StartupScene, DisabledJingleWaitsForAClick) {
    Config(1);
    Jingle* j = Start();
    // Two seconds without input: a silent jingle has no end of clip to wait for, and it must not
    // leave the scene by itself.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_FALSE(j->GetAudioSource()->IsPlaying());
    EXPECT_FALSE(OnHome());
    Engine::Mouse::OnButton(0, true);
    Frame();
    EXPECT_FALSE(OnHome()); // a press is not a release
    Engine::Mouse::OnButton(0, false);
    Frame();
    EXPECT_TRUE(OnHome());
}

TEST_F(StartupScene, MissingConfigurationIsReportedAndTheSceneWaitsForInput) {
    // Replaces the scene written by SetUp with one whose Pimlo names no configuration. No
    // configuration file is written either.
    assets_.Write("scenes/Startup.json", R"({"objects":[
      {"id":1,"name":"Pimlo","components":[{"type":"Pimlo","id":2}]},
      {"id":10,"name":"Jingle","components":[{"type":"AudioSource","id":11,"playOnAwake":false},{"type":"Jingle","id":12}]}]})");
    Engine::LogCapture log;
    Jingle* j = Start();
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "\xE2\x81\x9E\xE2\x81\x9E\xE2\x81\x9E Application config is missing!"));
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(j->GetAudioSource()->IsPlaying());
    // Input still works without a configuration, so the player is not stuck on this scene.
    ReleaseSpace();
    EXPECT_TRUE(OnHome());
}

TEST_F(StartupScene, ASecondFrameworkObjectRemovesItself) {
    Config(1);
    Start();
    Pimlo* first = Pimlo::Instance();
    Trace::Verbose = true;
    Engine::LogCapture log;
    auto* copy = world_.CreateObject("Pimlo copy");
    copy->AddComponent<Pimlo>();
    // The surplus object is removed at the end of the frame, so the search by name comes after
    // this call.
    world_.EndFrame();
    EXPECT_EQ(Pimlo::Instance(), first);
    EXPECT_EQ(world_.FindObjectByName("Pimlo copy"), nullptr);
    EXPECT_TRUE(log.ContainsPart("Pimlo instance already exists"));
}

TEST_F(StartupScene, WebPageWordsAreParsedAndOthersIgnored) {
    using Hub = Orbelin::Events::IntegrativeContainerEvent;
    Config(1);
    Start();
    Pimlo* p = Pimlo::Instance();
    std::vector<bool> shown;
    // Only the address is used: together with "t" it identifies the listener when it is removed.
    int owner = 0;
    Hub::AddEventListener(Hub::Type::ContestFormClosed, &owner, "t",
                          [&](const Hub::Response& r) { shown.push_back(r.shown); });
    Engine::LogCapture log;
    // Surrounding spaces and letter case are ignored, so this counts as true.
    p->ContestFormClosed(" TRUE ");
    p->ContestFormClosed("False");
    EXPECT_NO_THROW(p->ContestFormClosed("yes"));
    EXPECT_NO_THROW(p->ContestFormClosed(""));
    // Two entries for four calls: "yes" and the empty text reached no listener.
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    EXPECT_TRUE(log.ContainsPart("ContestFormClosed( True )"));

    // The word says whether to mute, so "true" sets the volume to 0.
    p->SoundMute("true");
    EXPECT_FLOAT_EQ(Engine::AudioEngine::Get().MasterVolume(), 0);
    EXPECT_TRUE(log.ContainsPart("SoundMute( 0 )"));
    EXPECT_NO_THROW(p->SoundMute("1"));
    // "1" is not an accepted word and changes nothing. Had it been read as false, the volume would
    // be back at 1.
    EXPECT_FLOAT_EQ(Engine::AudioEngine::Get().MasterVolume(), 0);
    p->SoundMute("FALSE");
    EXPECT_FLOAT_EQ(Engine::AudioEngine::Get().MasterVolume(), 1);
    // At least one warning for each of the three refused words: "yes", the empty text and "1".
    EXPECT_GE(log.CountLevel(Engine::LogLevel::Warning), 3);

    // The configuration text carries the portal's token: it never reaches the log.
    p->ApplicationStart(R"({"token":"s3cr3t-token"})");
    EXPECT_FALSE(log.ContainsPart("s3cr3t-token"));
    // The listener holds a reference to the local vector, so it must go before the function
    // returns.
    Hub::RemoveEventListener(Hub::Type::ContestFormClosed, &owner, "t");
}

TEST(TraceLog, WritesOnlyWhenVerboseOrForcedBehindThreeMarks) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::LogCapture log;
    Trace::Verbose = false;
    Trace::Log("quiet");
    Trace::LogWarning("quiet");
    // With Verbose off a warning is dropped just like a plain message.
    EXPECT_EQ(log.Entries().size(), 0u);
    // The second argument writes the message although Verbose is still off.
    Trace::Log("forced", true);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "\xE2\x81\x9E\xE2\x81\x9E\xE2\x81\x9E forced"));
    Trace::Verbose = true;
    Trace::LogError("loud");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\xE2\x81\x9E\xE2\x81\x9E\xE2\x81\x9E loud"));
    Trace::Verbose = false;
    Engine::Log::SetConsoleEnabled(true);
}

/*
 * Drives audio sources through a world tick by tick and checks their logical state: position,
 * playing or not, and which sounds hold a voice. Most tests run on a null backend, where ticks of
 * 1/60 s alone move playback on, so the moment a sound ends can be checked to the frame. The audio
 * engine is shared by the whole process, so the fixture sets its backend and volume anew before
 * each test. Two tests leave this path: one loads encoded files through the asset database, and
 * one needs an OpenAL device and is skipped without it.
 */
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/NullAudioBackend.h"
#include "Engine/Audio/OpenALAudioBackend.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sndfile.h>

using namespace Engine;
namespace fs = std::filesystem;

namespace {
// OpenAL Soft's silent driver lets the device path run on machines without sound hardware.
const bool g_silentDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

constexpr float kDt = 1.f / 60.f;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        AudioEngine::Get().UseNullBackend(32);
        AudioEngine::Get().SetMasterVolume(1);
        clip_ = AudioClip::Silence(1.f, 1000, "OneSecond");
        shortClip_ = AudioClip::Silence(0.25f, 1000, "Quarter");
    }
    // The world is emptied before the backend is replaced, so no source outlives the backend its
    // test installed, and the next test does not inherit that backend.
    void TearDown() override {
        world_.Clear();
        AudioEngine::Get().UseNullBackend(32);
    }
    AudioSource* MakeSource(const char* name = "src", float volume = 1) {
        auto* go = world_.CreateObject(name);
        auto* s = go->AddComponent<AudioSource>();
        // Off, so that a sound starts only where a test calls Play.
        s->SetPlayOnAwake(false);
        s->SetVolume(volume);
        return s;
    }
    /// Frames until the source stops playing (the cap means "never").
    int FramesUntilStopped(AudioSource* s, int cap = 1000) {
        // The tick in which the source stops is counted too. Ticks run before the call are not, so
        // callers add them to get the full length.
        for (int i = 1; i <= cap; ++i) {
            world_.Tick(kDt);
            if (!s->IsPlaying()) return i;
        }
        return cap + 1;
    }
    World world_;
    std::unique_ptr<AudioClip> clip_, shortClip_;
};

// Writes a sine tone in the given format. A failed ASSERT leaves only this function, so the
// calling test runs on and fails when it loads the clip.
void WriteTone(const fs::path& file, int format, int channels, int rate, int frames) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* f = sf_open(file.string().c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    std::vector<short> data(static_cast<size_t>(frames) * channels);
    // Samples are interleaved, with the same value in each channel: in stereo, frame 3 fills
    // indexes 6 and 7. The peak of 8000 stays well within 16 bits.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) data[i * channels + c] = static_cast<short>(8000 * std::sin(i * 0.05));
    // The count is in frames, not samples, so it is not multiplied by the channels.
    sf_writef_short(f, data.data(), frames);
    sf_close(f);
}
} // namespace

TEST(AudioClipLoading, FindsWavAndOggByPathWithoutExtension) {
    fs::path root = fs::temp_directory_path() / ("kelo_audio_" + std::to_string(::getpid()));
    fs::create_directories(root / "gen/sound/sfx");
    fs::create_directories(root / "src");
    WriteTone(root / "gen/sound/sfx/Click.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 11025);
    WriteTone(root / "gen/sound/sfx/Wind.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 88200);
    auto& db = AssetDatabase::Get();
    // The database is shared by the process, so its roots are kept here and put back at the end;
    // otherwise later tests would search the deleted folder.
    std::string oldSrc = db.SourceRoot(), oldGen = db.GeneratedRoot();
    db.Clear();
    db.SetRoots((root / "src").string(), (root / "gen").string());

    auto* click = db.Load<AudioClip>("sound/sfx/Click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->Name(), "Click");
    EXPECT_EQ(click->Channels(), 1);
    EXPECT_EQ(click->Frequency(), 22050);
    // 11025 frames at 22050 per second make 0.5 s.
    EXPECT_NEAR(click->Length(), 0.5f, 1e-4f);
    EXPECT_EQ(db.Load<AudioClip>("sound/sfx/Click"), click) << "loaded once and shared";

    auto* wind = db.Load<AudioClip>("sound/sfx/Wind");
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->Channels(), 2);
    // 88200 frames at 44100 per second make 2 s, with a wider tolerance for the Vorbis file.
    EXPECT_NEAR(wind->Length(), 2.f, 0.01f);

    std::string error;
    EXPECT_EQ(db.Load<AudioClip>("sound/sfx/Missing", error), nullptr);
    EXPECT_NE(error.find("sound/sfx/Missing"), std::string::npos);

    db.Clear();
    db.SetRoots(oldSrc, oldGen);
    fs::remove_all(root);
}

TEST_F(AudioTest, PositionAdvancesWithPitchAndEndsTheClip) {
    // pitch → frames of 1/60 s until a one-second clip has ended.
    const std::vector<std::pair<float, int>> cases = {{1.f, 60}, {2.f, 30}, {0.5f, 120}};
    for (auto [pitch, frames] : cases) {
        auto* s = MakeSource();
        s->SetClip(clip_.get());
        s->SetPitch(pitch);
        s->Play();
        world_.Tick(kDt);
        EXPECT_NEAR(s->PlaybackTime(), kDt * pitch, 1e-5f) << "pitch " << pitch;
        // The tick above is added to the count. At pitch 2 the one-second clip lasts 0.5 s, so 1 +
        // 29 gives 30 frames.
        EXPECT_EQ(FramesUntilStopped(s) + 1, frames) << "pitch " << pitch;
        EXPECT_FLOAT_EQ(s->PlaybackTime(), 0.f);
        EXPECT_EQ(AudioEngine::Get().VoicesInUse(), 0);
    }
}

TEST_F(AudioTest, ASoundStartedDuringAFrameCountsFromTheNextFrame) {
    struct Starter : Behaviour {
        AudioSource* s = nullptr;
        void OnFrame() override {
            // Plays from inside the second tick. The frame number can be fixed because SetUp
            // resets the time.
            if (s && !s->IsPlaying() && Time::FrameCount() == 2) s->Play();
        }
    };
    auto* s = MakeSource();
    s->SetClip(shortClip_.get());
    s->gameObject().AddComponent<Starter>()->s = s;
    world_.Tick(kDt);
    world_.Tick(kDt); // starts here
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->PlaybackTime(), 0.f);
    world_.Tick(kDt);
    EXPECT_NEAR(s->PlaybackTime(), kDt, 1e-6f);
}

TEST_F(AudioTest, LoopWrapsAndPauseKeepsThePosition) {
    auto* s = MakeSource();
    s->SetClip(shortClip_.get());
    s->SetLoop(true);
    s->Play();
    for (int i = 0; i < 20; ++i) world_.Tick(kDt); // 0.333 s into a 0.25 s loop
    EXPECT_TRUE(s->IsPlaying());
    // 20 ticks are 0.333 s; less one round of 0.25 s, the position is about 0.083 s.
    EXPECT_NEAR(s->PlaybackTime(), 20 * kDt - 0.25f, 1e-4f);

    s->Pause();
    float at = s->PlaybackTime();
    for (int i = 0; i < 30; ++i) world_.Tick(kDt);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    // Half a second of ticks has passed, and the position has not moved.
    EXPECT_FLOAT_EQ(s->PlaybackTime(), at);
    EXPECT_EQ(AudioEngine::Get().VoicesInUse(), 0) << "a paused source holds no voice";

    s->Play(); // resumes a paused source
    world_.Tick(kDt);
    EXPECT_NEAR(s->PlaybackTime(), at + kDt, 1e-4f);

    // Looping has to be off, or the source would wrap and the count below would run to its cap.
    s->SetLoop(false);
    s->SetPlaybackTime(0.2f);
    EXPECT_FLOAT_EQ(s->PlaybackTime(), 0.2f);
    EXPECT_EQ(FramesUntilStopped(s), 3) << "0.05 s left = three frames";
}

TEST_F(AudioTest, OneShotsOverlapTheClipAndOnlyStopEndsThem) {
    auto* s = MakeSource();
    s->SetClip(clip_.get());
    s->Play();
    world_.Tick(kDt);
    s->PlayOneShot(shortClip_.get(), 0.5f);
    s->PlayOneShot(shortClip_.get());
    EXPECT_TRUE(s->IsClipPlaying()) << "a one-shot does not stop the clip";
    EXPECT_EQ(s->OneShotsPlaying(), 2);
    // One voice for the clip and one for each of the two one-shots.
    EXPECT_EQ(AudioEngine::Get().VoicesInUse(), 3);
    world_.Tick(kDt);
    EXPECT_NEAR(s->PlaybackTime(), 2 * kDt, 1e-5f) << "the clip's position goes on";

    s->Play(); // restarting the clip leaves the one-shots alone
    EXPECT_EQ(s->OneShotsPlaying(), 2);
    s->SetClip(shortClip_.get()); // so does a clip swap
    // Swapping the clip stops the old one and does not start the new one, so from here only the
    // one-shots keep the source playing.
    EXPECT_FALSE(s->IsClipPlaying());
    EXPECT_EQ(s->OneShotsPlaying(), 2);
    EXPECT_TRUE(s->IsPlaying()) << "one-shots count as playing";

    // The one-shots have already had one tick, so these 15 take them to 16, past their end.
    for (int i = 0; i < 15; ++i) world_.Tick(kDt); // one-shots (0.25 s) end after 15 frames
    EXPECT_EQ(s->OneShotsPlaying(), 0);
    EXPECT_FALSE(s->IsPlaying());

    s->SetClip(clip_.get());
    s->Play();
    s->PlayOneShot(shortClip_.get());
    // Unlike a restart or a clip swap, Stop ends the one-shots with the clip and gives back all
    // their voices.
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->OneShotsPlaying(), 0);
    EXPECT_EQ(AudioEngine::Get().VoicesInUse(), 0);
}

TEST_F(AudioTest, InactiveSourcesAreSilent) {
    LogCapture log;
    auto* s = MakeSource();
    s->SetClip(clip_.get());
    s->Play();
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->IsPlaying()) << "deactivating stops the sound";
    // Playing on an inactive object logs a message and starts nothing.
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(log.Count("Can not play a disabled audio source"), 1);

    // Play-on-awake starts the clip whenever the source is enabled.
    s->SetPlayOnAwake(true);
    s->gameObject().SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioTest, QuietestThenOldestYieldsItsVoice) {
    // A pool of two voices makes the third sound compete for one.
    AudioEngine::Get().UseNullBackend(2);
    std::vector<AudioSource*> idle;
    for (int i = 0; i < 300; ++i) idle.push_back(MakeSource("leaf"));
    EXPECT_EQ(AudioEngine::Get().VoicesInUse(), 0) << "idle sources hold no voice";

    auto* quiet = MakeSource("quiet", 0.2f);
    auto* loud = MakeSource("loud", 0.8f);
    auto* mid = MakeSource("mid", 0.5f);
    for (auto* s : {quiet, loud, mid}) s->SetClip(clip_.get());
    // The sounds at 0.2 and 0.8 take both voices. When the one at 0.5 starts, the 0.2 sound loses
    // its voice but stays active, which gives two voices for three active sounds.
    quiet->Play();
    loud->Play();
    world_.Tick(kDt);
    mid->Play(); // pool full: the quietest yields
    // The downcast holds because this test installed a null backend itself.
    auto& backend = static_cast<NullAudioBackend&>(AudioEngine::Get().Backend());
    EXPECT_EQ(AudioEngine::Get().VoicesInUse(), 2);
    EXPECT_EQ(AudioEngine::Get().ActiveCount(), 3);
    EXPECT_TRUE(quiet->IsPlaying()) << "a sound without a voice plays on silently";
    // The backend counts each start on a voice: quiet, loud and mid.
    EXPECT_EQ(backend.Starts(), 3);

    EXPECT_FALSE(quiet->ClipHoldsVoice());
    EXPECT_TRUE(loud->ClipHoldsVoice() && mid->ClipHoldsVoice());

    // Equally loud: the oldest yields.
    loud->SetVolume(0.5f);
    auto* late = MakeSource("late", 0.5f);
    late->SetClip(clip_.get());
    world_.Tick(kDt);
    late->Play();
    // Loud and mid are both at 0.5 now, and loud was started a tick earlier.
    EXPECT_FALSE(loud->ClipHoldsVoice()) << "older of the two 0.5 sounds";
    EXPECT_TRUE(mid->ClipHoldsVoice());
    EXPECT_TRUE(late->ClipHoldsVoice());
    EXPECT_EQ(backend.Starts(), 4);
    EXPECT_EQ(AudioEngine::Get().ActiveCount(), 4);

    // A louder sound takes the voice of a quieter one that holds it, when they differ clearly.
    quiet->SetVolume(1.f);
    // Voices are handed out again during a tick, so the louder volume shows its effect only after
    // this one.
    world_.Tick(kDt);
    EXPECT_TRUE(quiet->ClipHoldsVoice());
    // Either of the two equal sounds may have yielded; the test asks only that they no longer both
    // hold a voice.
    EXPECT_FALSE(mid->ClipHoldsVoice() && late->ClipHoldsVoice());

    // The voiceless sound keeps time and ends on schedule; freed voices go back to the loudest waiting.
    late->Stop();
    mid->Stop();
    world_.Tick(kDt);
    EXPECT_TRUE(loud->ClipHoldsVoice());
    EXPECT_EQ(AudioEngine::Get().VoicesInUse(), 2);
    // Four ticks have run since loud started, some of them without a voice, and each one moved its
    // position.
    EXPECT_NEAR(loud->PlaybackTime(), 4 * kDt, 1e-5f) << "kept time while silent";
    // 4 ticks before the count and 56 in it make the full 60 of a one-second clip.
    EXPECT_EQ(FramesUntilStopped(loud) + 4, 60);
}

TEST_F(AudioTest, LosingTheDeviceWarnsOnceAndPlaysOnSilently) {
    // Reports the health of a flag that lives in the test, so the test can fail the device after
    // the engine has taken ownership of the backend.
    struct FlakyBackend : NullAudioBackend {
        bool* healthy;
        explicit FlakyBackend(bool* h) : NullAudioBackend(8), healthy(h) {}
        bool Healthy() override { return *healthy; }
    };
    bool healthy = true;
    AudioEngine::Get().UseBackend(std::make_unique<FlakyBackend>(&healthy));
    EXPECT_TRUE(AudioEngine::Get().HasDevice());
    auto* s = MakeSource();
    s->SetClip(clip_.get());
    s->Play();
    world_.Tick(kDt);

    // Capturing starts after the healthy tick, so the single warning counted below comes from the
    // loss.
    LogCapture log;
    healthy = false;
    // The loss is noticed during a tick, which still moves the position on.
    world_.Tick(kDt);
    EXPECT_FALSE(AudioEngine::Get().HasDevice());
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1) << log.Dump();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->PlaybackTime(), 2 * kDt, 1e-5f);
    EXPECT_EQ(FramesUntilStopped(s) + 2, 60) << "ends exactly as it would have with the device";

    // A second loss (or a failed re-open) says nothing more.
    AudioEngine::Get().UseBackend(std::make_unique<FlakyBackend>(&healthy));
    // The flag is still false, so this new backend is unhealthy from its first tick, and the count
    // of warnings stays at 1.
    world_.Tick(kDt);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
}

// A volume set through the listener is read back from the engine, and 3 comes back as 1. SetUp
// restores full volume for the next test.
TEST_F(AudioTest, MasterVolumeIsClampedAndShared) {
    AudioListener::SetVolume(0);
    EXPECT_FLOAT_EQ(AudioEngine::Get().MasterVolume(), 0.f);
    AudioListener::SetVolume(3);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.f);
}

TEST_F(AudioTest, DeviceVoicesFollowTheLogicalPlayback) {
    std::string error;
    auto al = OpenALAudioBackend::Open(4, error);
    if (!al) GTEST_SKIP() << "no OpenAL output here: " << error;
    // Kept to query the device's voices once the engine owns the backend; valid only until the
    // backend is replaced at the end.
    auto* raw = al.get();
    AudioEngine::Get().UseBackend(std::move(al));
    ASSERT_EQ(AudioEngine::Get().VoiceCapacity(), 4);
    // 22050 mono samples at 22050 per second give one second of constant signal.
    auto tone = AudioClip::FromSamples(std::vector<int16_t>(22050, 1000), 1, 22050, "Tone");
    auto* s = MakeSource();
    s->SetClip(tone.get());
    s->SetPitch(1.5f);
    s->Play();
    EXPECT_TRUE(raw->VoicePlaying(0));
    s->SetPlaybackTime(0.5f);
    // No tick runs in this test, but the device plays in real time, so its offset may have moved
    // on slightly; the tolerance allows for that.
    EXPECT_NEAR(raw->VoiceOffset(0), 0.5, 0.05);
    s->PlayOneShot(tone.get());
    EXPECT_EQ(AudioEngine::Get().VoicesInUse(), 2);
    s->Stop();
    EXPECT_FALSE(raw->VoicePlaying(0));
    // The clip took voice 0 and the one-shot voice 1, and Stop must silence both on the device.
    EXPECT_FALSE(raw->VoicePlaying(1));
    AudioEngine::Get().UseNullBackend(32);
}

/*
 * Checks the music player, the shared sound channels, clip sets, persistent one-shot sounds and
 * looped ambience against a null audio backend, with silent clips of known length. Playback and
 * fades advance as the tests tick the world at 60 frames a second, and the expected volumes and
 * times follow from the number of frames. The audio engine and the log's console switch are
 * global, so tests select the backend before they create sources, and those that silence the
 * console turn it on again at the end.
 */
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "ZelmLib/CommonSound/CommonSound.h"
#include "ZelmLib/Music/AudioClipSet.h"
#include "ZelmLib/Music/LoopedAmbience.h"
#include "ZelmLib/Music/Music.h"
#include "ZelmLib/Music/MusicTracklistSO.h"
#include "ZelmLib/Music/PersistentAudio.h"
#include <gtest/gtest.h>

using ZelmLib::Music::Music;
using ZelmLib::Music::MusicTrack;

namespace {

constexpr float kDt = 1.f / 60.f;

class MusicPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetConsoleEnabled(false);
        Engine::Time::Reset();
        Engine::AudioEngine::Get().UseNullBackend(32);
        // Thirty seconds outlast every test of this fixture, so a track that stops was stopped by
        // the player and did not run out.
        for (int i = 0; i < 2; ++i)
            clips_.push_back(Engine::AudioClip::Silence(30.f, 1000, "Track" + std::to_string(i)));
        for (auto& c : clips_) tracklist_.tracks.emplace_back(c.get());
        auto* go = world_.CreateObject("Music");
        go->SetActive(false);
        auto* src = go->AddComponent<Engine::AudioSource>();
        src->SetPlayOnAwake(false);
        // A volume other than 1 shows whether the player goes back to the authored value or to
        // full volume.
        src->SetVolume(0.8f);
        music_ = go->AddComponent<Music>();
        music_->tracklist.Set(&tracklist_);
        go->SetActive(true);
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so the clips and the tracklist would go before
        // the world. Clearing the world first removes its objects while the data they point to
        // still exists.
        world_.Clear();
        Engine::Log::SetConsoleEnabled(true);
    }
    float Volume() { return music_->AudioSource()->Volume(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.Tick(kDt);
    }
    Engine::World world_;
    std::vector<std::unique_ptr<Engine::AudioClip>> clips_;
    ZelmLib::Music::MusicTracklistSO tracklist_;
    Music* music_ = nullptr;
};

} // namespace

TEST_F(MusicPlayer, IsTheOnlyInstanceAndReadsItsVolume) {
    EXPECT_EQ(Music::Instance(), music_);
    EXPECT_FLOAT_EQ(music_->InitialVolume(), 0.8f);
    EXPECT_EQ(music_->CurrentTrack(), MusicTrack::None);
    auto* second = world_.CreateObject("Music copy");
    second->AddComponent<Engine::AudioSource>();
    second->AddComponent<Music>();
    // The copy is looked for only after the frame has ended, when objects marked for destruction
    // are gone. The first player must remain the instance.
    world_.EndFrame();
    EXPECT_EQ(Music::Instance(), music_);
    EXPECT_EQ(world_.FindObjectByName("Music copy"), nullptr);
}

TEST_F(MusicPlayer, TheTrackThatPlaysIsNotRestarted) {
    music_->Play(MusicTrack::Track9);
    ASSERT_TRUE(music_->AudioSource()->IsPlaying());
    // Track9 is the second entry of the list: the number in a track's name is not its position
    // there.
    EXPECT_EQ(music_->AudioSource()->Clip(), clips_[1].get());
    Frames(30);
    float t = music_->AudioSource()->PlaybackTime();
    EXPECT_GT(t, 0.3f);
    music_->Play(MusicTrack::Track9);
    // A restart would put the playback time back to zero, below t. The switch to Track4 further
    // down shows exactly that drop.
    EXPECT_GE(music_->AudioSource()->PlaybackTime(), t);
    music_->Play(MusicTrack::Track4);
    EXPECT_EQ(music_->CurrentTrack(), MusicTrack::Track4);
    EXPECT_LT(music_->AudioSource()->PlaybackTime(), t);
}

TEST_F(MusicPlayer, FadeOutFollowsTheSmoothStepThenStops) {
    music_->Play(MusicTrack::Track4);
    music_->StopWithFadeOut(1.f);
    std::vector<float> volumes;
    // The fade needs about 60 frames. The limit of 70 ends the loop even if the track never stops.
    for (int i = 0; i < 70 && music_->CurrentTrack() != MusicTrack::None; ++i) {
        world_.Tick(kDt);
        volumes.push_back(Volume());
    }
    EXPECT_EQ(music_->CurrentTrack(), MusicTrack::None);
    EXPECT_FALSE(music_->AudioSource()->IsPlaying());
    // This also guarantees that the samples at 14 and 29, read below, exist.
    ASSERT_GT(volumes.size(), 55u);
    // The last sample is taken after the track has stopped, so stopping must not lift the volume
    // back to 0.8 in that frame.
    for (size_t i = 1; i < volumes.size(); ++i) EXPECT_LE(volumes[i], volumes[i - 1] + 1e-6f);
    // Halfway through, the smooth step is at one half; a quarter in, at 0.15625.
    EXPECT_NEAR(volumes[29], 0.8f * 0.5f, 0.03f);
    // Index 14 is the fifteenth frame, 0.25 s in: 3 * 0.0625 - 2 * 0.015625 = 0.15625, which
    // leaves a volume of 0.675.
    EXPECT_NEAR(volumes[14], 0.8f * (1 - 0.15625f), 0.03f);
}

TEST_F(MusicPlayer, AskingForThePlayingTrackDuringAFadeKeepsTheVolumeReached) {
    music_->Play(MusicTrack::Track4);
    music_->StopWithFadeOut(1.f);
    Frames(30);
    float reached = Volume();
    ASSERT_LT(reached, 0.6f);
    music_->Play(MusicTrack::Track4);
    // With the 30 frames before, this goes past the end of the one-second fade. Had Play not
    // cancelled it, the track would have stopped by now.
    Frames(90);
    EXPECT_EQ(music_->CurrentTrack(), MusicTrack::Track4);
    EXPECT_TRUE(music_->AudioSource()->IsPlaying());
    EXPECT_FLOAT_EQ(Volume(), reached);
    music_->Play(MusicTrack::Track9); // a new track starts at the authored volume
    EXPECT_FLOAT_EQ(Volume(), 0.8f);
}

TEST_F(MusicPlayer, NoneAndUnknownTracksChangeNothing) {
    music_->Play(MusicTrack::Track9);
    Engine::LogCapture log;
    music_->Play(MusicTrack::None);
    EXPECT_EQ(music_->CurrentTrack(), MusicTrack::Track9);
    EXPECT_TRUE(music_->AudioSource()->IsPlaying());
    // Asking for None is a silent no-op and not a way to stop; that takes Stop, as the end of the
    // test shows.
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Warning), 0);

    music_->Play(MusicTrack::Koleda6); // beyond the two-clip list
    music_->Play(static_cast<MusicTrack>(42));
    music_->Play(static_cast<MusicTrack>(-7));
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Warning), 3);
    EXPECT_EQ(music_->CurrentTrack(), MusicTrack::Track9);
    EXPECT_EQ(music_->AudioSource()->Clip(), clips_[1].get());
    EXPECT_TRUE(music_->AudioSource()->IsPlaying());

    music_->Stop();
    EXPECT_EQ(music_->CurrentTrack(), MusicTrack::None);
}

TEST(CommonSoundChannels, ExclusiveFxWithVolumeWarnsAndReplacesTheClip) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::AudioEngine::Get().UseNullBackend(32);
    Engine::World world;
    auto* go = world.CreateObject("CommonSound");
    go->SetActive(false);
    auto* fx = go->AddComponent<Engine::AudioSource>();
    auto* vo = go->AddComponent<Engine::AudioSource>();
    fx->SetPlayOnAwake(false);
    vo->SetPlayOnAwake(false);
    auto* cs = go->AddComponent<ZelmLib::CommonSound::CommonSound>();
    cs->audioSourceFX.Reset(fx);
    cs->audioSourceVO.Reset(vo);
    go->SetActive(true);
    auto a = Engine::AudioClip::Silence(2.f, 1000, "Whoosh");
    auto b = Engine::AudioClip::Silence(2.f, 1000, "Pop");

    Engine::LogCapture log;
    // A null clip returns before the volume check, or this exclusive call at half volume would log
    // the warning seen below.
    ZelmLib::CommonSound::CommonSound::PlayFX(nullptr, 0.5f, true);
    EXPECT_EQ(log.Entries().size(), 0u);
    ZelmLib::CommonSound::CommonSound::PlayFX(a.get(), true);
    ZelmLib::CommonSound::CommonSound::PlayFX(b.get(), 0.5f, true);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Playing exclusive clip Pop with non-1 volume not supported."));
    // The warning does not refuse the call: the new clip still takes over the channel.
    EXPECT_EQ(fx->Clip(), b.get());
    EXPECT_TRUE(ZelmLib::CommonSound::CommonSound::FXChannelIsPlaying());
    EXPECT_FALSE(ZelmLib::CommonSound::CommonSound::VOChannelIsPlaying());
    ZelmLib::CommonSound::CommonSound::PlayVO(a.get());
    EXPECT_TRUE(ZelmLib::CommonSound::CommonSound::VOChannelIsPlaying());
    ZelmLib::CommonSound::CommonSound::StopBothChannels();
    EXPECT_FALSE(ZelmLib::CommonSound::CommonSound::FXChannelIsPlaying());
    EXPECT_FALSE(ZelmLib::CommonSound::CommonSound::VOChannelIsPlaying());
    world.Clear();
    Engine::Log::SetConsoleEnabled(true);
}

TEST(ClipSets, OneClipAlwaysAndTwoClipsAlternate) {
    auto a = Engine::AudioClip::Silence(0.1f, 1000, "a");
    auto b = Engine::AudioClip::Silence(0.1f, 1000, "b");
    ZelmLib::AudioClipSet empty;
    EXPECT_EQ(empty.Random(), nullptr);
    EXPECT_TRUE(ZelmLib::IsNullOrEmpty(&empty));
    EXPECT_TRUE(ZelmLib::IsNullOrEmpty<Engine::AssetRef<Engine::AudioClip>>(nullptr));

    ZelmLib::AudioClipSet one({a.get()});
    // With a single clip there is nothing else to choose, so the exclusion of the last clip must
    // give way and not return null.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(one.Random(true), a.get());

    ZelmLib::AudioClipSet two({a.get(), b.get()});
    Engine::AudioClip* last = two.Random(true);
    for (int i = 0; i < 50; ++i) {
        Engine::AudioClip* next = two.Random(true);
        // Excluding the last of two clips leaves only the other, so this holds on every draw,
        // whatever the random numbers are.
        EXPECT_NE(next, last);
        last = next;
    }
    // Without the exclusion both clips still come up.
    int seenA = 0;
    for (int i = 0; i < 200; ++i) seenA += two.Random(false) == a.get();
    EXPECT_GT(seenA, 0);
    EXPECT_LT(seenA, 200);
}

TEST(PersistentSounds, OutliveASceneLoadAndGoAfterTheClip) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Time::Reset();
    Engine::AudioEngine::Get().UseNullBackend(32);
    Engine::World world;
    auto click = Engine::AudioClip::Silence(0.5f, 1000, "Click");
    auto* pa = ZelmLib::PersistentAudio::InstantiateAndPlay(click.get());
    ASSERT_NE(pa, nullptr);
    EXPECT_EQ(pa->gameObject().Name(), "PersistentAudio (Click)");
    world.Tick(kDt);
    EXPECT_TRUE(pa->audioSource->IsPlaying());
    world.UnloadSceneObjects(); // the scene change the click leads into
    ASSERT_NE(world.FindObjectByName("PersistentAudio (Click)"), nullptr);
    // One tick has already run, so the count starts at one frame and not at zero.
    float t = kDt;
    while (world.FindObjectByName("PersistentAudio (Click)") && t < 2) {
        world.Tick(kDt);
        t += kDt;
    }
    // 0.5 s + 0.15 s = 0.65 s, with three frames or 0.05 s of tolerance for the frame in which the
    // object goes.
    EXPECT_NEAR(t, 0.65f, 3 * kDt); // clip length + 0.15 s
    world.Clear();
    Engine::Log::SetConsoleEnabled(true);
}

TEST(Ambience, FadesInOnStartAndIgnoresASecondStart) {
    Engine::Time::Reset();
    Engine::AudioEngine::Get().UseNullBackend(32);
    Engine::World world;
    auto wind = Engine::AudioClip::Silence(5.f, 1000, "Wind");
    auto rain = Engine::AudioClip::Silence(5.f, 1000, "Rain");
    auto* go = world.CreateObject("Ambience");
    go->SetActive(false);
    auto* src = go->AddComponent<Engine::AudioSource>();
    src->SetPlayOnAwake(false);
    src->SetVolume(0.6f);
    src->SetLoop(true);
    auto* amb = go->AddComponent<ZelmLib::LoopedAmbience>();
    amb->audioSource.Reset(src);
    amb->autoPlayClip.Set(wind.get());
    go->SetActive(true);
    // Waking takes the source's authored volume as the level the fade-in climbs to.
    EXPECT_FLOAT_EQ(amb->defaultVolume, 0.6f);
    world.Tick(kDt); // first frame starts the fade-in
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_LT(src->Volume(), 0.1f);
    for (int i = 0; i < 15; ++i) world.Tick(kDt);
    EXPECT_GT(src->Volume(), 0.2f);
    EXPECT_LT(src->Volume(), 0.5f);
    // The fade-in is still under way here, so the request for another clip is dropped and the wind
    // keeps playing.
    amb->PlayWithFadeIn(rain.get());
    EXPECT_EQ(src->Clip(), wind.get());
    for (int i = 0; i < 30; ++i) world.Tick(kDt);
    EXPECT_FLOAT_EQ(src->Volume(), 0.6f);
    amb->StopWithFadeout();
    for (int i = 0; i < 40; ++i) world.Tick(kDt);
    EXPECT_FALSE(src->IsPlaying());
    world.Clear();
}

TEST_F(MusicPlayer, FadeOutCarriesOnAcrossASceneLoad) {
    music_->Play(MusicTrack::Track9);
    music_->StopWithFadeOut(2.f);
    Frames(30);
    world_.UnloadSceneObjects();
    ASSERT_EQ(Music::Instance(), music_); // kept across loads
    Frames(30);
    EXPECT_EQ(music_->CurrentTrack(), MusicTrack::Track9);
    // The unload came a quarter into the fade, at a volume near 0.675. A value below 0.48
    // therefore proves that the fade went on afterwards; halfway through it should be near 0.4.
    EXPECT_LT(Volume(), 0.8f * 0.6f);
    EXPECT_GT(Volume(), 0.f);
    // This makes 130 frames in all, past the 120 that the two-second fade takes.
    Frames(70);
    EXPECT_EQ(music_->CurrentTrack(), MusicTrack::None);
}

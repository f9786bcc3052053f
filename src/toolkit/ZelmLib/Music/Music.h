#pragma once
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Sequences/Sequence.h"
#include "ZelmLib/Music/MusicTrack.h"
#include "ZelmLib/Music/MusicTracklistSO.h"

namespace ZelmLib::Music {

/// The one music player; survives scene loads so music runs on between scenes sharing a track.
class Music : public Engine::Behaviour {
public:
    static constexpr int UnsetMusicTrackEnumVal = -1;

    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnFirstFrame() override;

    static Music* Instance() { return instance_.Get(); }

    /// Asking for the track that plays keeps it playing; None and unknown tracks change nothing.
    void Play(MusicTrack trackToPlay);
    void Play(MusicTrack trackToPlay, bool loopedPlayback);
    void Stop();
    void StopWithFadeOut() { StopWithFadeOut(defaultFadeLength); }
    void StopWithFadeOut(float fadeOutLength);

    MusicTrack CurrentTrack() const { return currentTrack_; }
    Engine::AudioSource* AudioSource() const { return audioSource_.Get(); }
    float InitialVolume() const { return initialVolume_; }
    bool FadingOut() const { return static_cast<bool>(fade_); }

    bool playTrack0OnStart = false;
    bool dontDestroyOnLoad = true;
    float defaultFadeLength = 1;
    Engine::AssetRef<MusicTracklistSO> tracklist;

private:
    Engine::Sequence FadeOutSequence(float length);
    void StopFade();

    static inline Engine::Handle<Music> instance_;
    MusicTrack currentTrack_ = MusicTrack::None;
    Engine::Handle<Engine::AudioSource> audioSource_;
    float initialVolume_ = 1;
    Engine::SequenceHandle fade_;
};

} // namespace ZelmLib::Music

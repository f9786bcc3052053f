#pragma once
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"

namespace ZelmLib::CommonSound {

/// The shared sound player: an effects (FX) and a voice-over (VO) channel, reached statically.
class CommonSound : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;

    /// Null until a scene has created one (or after the scene that held it was left).
    static CommonSound* Instance() { return instance_.Get(); }

    static void PlayFX(Engine::AudioClip* clip) { PlayFX(clip, 1.f, false); }
    static void PlayFX(Engine::AudioClip* clip, float volume) { PlayFX(clip, volume, false); }
    static void PlayFX(Engine::AudioClip* clip, bool exclusive) { PlayFX(clip, 1.f, exclusive); }
    static void PlayFX(Engine::AudioClip* clip, float volume, bool exclusive);
    static void PlayVO(Engine::AudioClip* clip, bool exclusive = true);
    static void StopBothChannels();
    static Engine::AudioSource* FXChannel();
    static Engine::AudioSource* VOChannel();
    static bool FXChannelIsPlaying();
    static bool VOChannelIsPlaying();

    void PlayExclusive(Engine::AudioSource* audioSource, Engine::AudioClip* clip);
    void PlayOneShot(Engine::AudioSource* audioSource, Engine::AudioClip* clip) { PlayOneShot(audioSource, clip, 1.f); }
    void PlayOneShot(Engine::AudioSource* audioSource, Engine::AudioClip* clip, float volume);

    bool dontDestroyOnLoad = false;
    Engine::Handle<Engine::AudioSource> audioSourceFX;
    Engine::Handle<Engine::AudioSource> audioSourceVO;

private:
    static CommonSound* Require();
    static inline Engine::Handle<CommonSound> instance_;
};

} // namespace ZelmLib::CommonSound

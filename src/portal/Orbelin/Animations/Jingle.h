#pragma once
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Render/Animator.h"
#include "Orbelin/Core/ApplicationConfig.h"

namespace Orbelin::Animations {

/// The channel jingle of the first scene. Ends by itself (an event at the end of its clip) or when
/// the player taps, clicks or releases Space; then the next scene in build order is loaded.
class Jingle : public Engine::Behaviour {
public:
    static constexpr const char* version = "2.0";
    using JinglePlayback = Core::ApplicationConfig::JinglePlayback;

    void OnCreate() override;
    void OnFrame() override;

    void Play();
    void PlayAfterDelay();
    void StopAnimation();
    void JingleComplete_Callback();

    bool DetectUserInput() const { return detectUserInput_; }
    Engine::Animator* GetAnimator() const { return animator_.Get(); }
    Engine::AudioSource* GetAudioSource() const { return audioSource_.Get(); }

private:
    bool SkipRequested() const;
    Engine::Handle<Engine::Animator> animator_;
    Engine::Handle<Engine::AudioSource> audioSource_;
    bool detectUserInput_ = true;
};

} // namespace Orbelin::Animations

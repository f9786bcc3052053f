#pragma once
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/Animator.h"
#include <string>

class ThunderstormStrike;

/// A cloud that strikes lightning at a fixed period. The strike animation's events make the bolt
/// dangerous and harmless again.
class Thunderstorm : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override { countdown = lightningPeriod + initialDelay; }
    void OnFrame() override;

    void Strike();
    void OnLightningBeginAnimationCallback();
    void OnLightningEndAnimationCallback();

    float initialDelay = 0;
    float lightningPeriod = 1;
    Engine::Handle<Engine::Animator> animator;
    std::string strikeAnimTrigger = "Strike";
    Engine::Handle<ThunderstormStrike> strike;
    Engine::Handle<Engine::AudioSource> strikeAudioSource;
    /// Seconds to the next strike.
    float countdown = 0;
};

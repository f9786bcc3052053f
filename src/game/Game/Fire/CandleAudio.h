#pragma once
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"

/// The candle's sound: a burning loop that fades in on every light-up, and a puff when blown out.
class CandleAudio : public Engine::Behaviour {
public:
    /// Before the candle: its first light-up, in its own create step, fades to the volume recorded here.
    static constexpr int executionOrder = -20;

    CandleAudio() { SetExecutionOrder(executionOrder); }
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void LightUp();
    void BlowOut();

    float InitialVolume() const { return initialVolume; }

    Engine::Handle<Engine::AudioSource> audioSource;
    Engine::AssetRef<Engine::AudioClip> burningLoop;
    Engine::AssetRef<Engine::AudioClip> blowOutClip;

private:
    float initialVolume = 1;
};

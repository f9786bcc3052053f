#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Sequences/Sequence.h"

class CandleFlameVisual;
class CandleAudio;

/// A flame that burns the leaves touching it. The blower's stream blows it out; it relights on its own.
class Candle : public Engine::Behaviour {
public:
    /// After the engine's components of the candle (its flame's animator must hold its parameters
    /// when the first light-up sets them) and after CandleAudio.
    static constexpr int executionOrder = 10;

    Candle() { SetExecutionOrder(executionOrder); }
    void Reflect(Engine::Archive& ar) override;
    /// Lit from the start: the audio companion runs its create step first (see CandleAudio).
    void OnCreate() override { LightUp(); }
    void OnTriggerBegin(Engine::Collider2D& other) override;

    bool Burning() const { return burning_; }
    void LightUp();
    /// direction: the side the flame is pushed to, −1 left or +1 right.
    void BlowOut(int direction);

    float reignitionDelay = 3;
    Engine::Handle<CandleFlameVisual> flameVisual;
    Engine::Handle<CandleAudio> candleAudio;
    float burnedLeafForceUp = 5;
    int airstreamLayer = 12;

private:
    Engine::Sequence RelightLater();
    bool burning_ = true;
};

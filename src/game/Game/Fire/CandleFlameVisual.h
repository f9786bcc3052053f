#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/Animator.h"
#include "Engine/Render/ParticleSystem.h"
#include <string>

/// The candle's flame: its animator state, the swing away from the stream and the puff of smoke.
class CandleFlameVisual : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void LightUp();
    void BlowOut(int direction);

    Engine::Handle<Engine::Animator> anim;
    std::string burningAnimBool;
    float blowOutPunchRotationFactor = 20;
    Engine::Handle<Engine::ParticleSystem> smokeParticles;
};

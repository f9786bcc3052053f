#pragma once
#include "Engine/Render/Animator.h"
#include "Game/BlowTrigger/AudioTrigger.h"
#include <string>

/// Wind chimes: they ring when the stream reaches them, and need a short rest before ringing again.
class Chimes : public AudioTrigger {
public:
    void Reflect(Engine::Archive& ar) override;
    void Trigger() override;

    Engine::Handle<Engine::Animator> anim;
    std::string playAnimTrigger = "Play";
    float minPeriod = 0.5f;
    float lastTriggerTime = -1;
};

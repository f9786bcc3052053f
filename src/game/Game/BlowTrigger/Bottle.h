#pragma once
#include "Engine/Render/Animator.h"
#include "Game/BlowTrigger/AudioTrigger.h"
#include <string>

/// A bottle that hums while blown across its neck, wobbling as it does.
class Bottle : public AudioTrigger {
public:
    void Reflect(Engine::Archive& ar) override;
    void Trigger() override;
    void Release() override;

    Engine::Handle<Engine::Animator> anim;
    std::string playAnimParam = "Playing";
};

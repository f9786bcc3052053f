#pragma once
#include "Engine/Render/Animator.h"
#include "Game/BlowTrigger/AudioTrigger.h"
#include <string>

/// A toy trumpet that toots when blown into its mouthpiece.
class Trumpet : public AudioTrigger {
public:
    void Reflect(Engine::Archive& ar) override;
    void Trigger() override;

    Engine::Handle<Engine::Animator> anim;
    std::string playAnimTrigger = "Play";
};

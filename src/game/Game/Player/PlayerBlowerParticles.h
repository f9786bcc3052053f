#pragma once
#include "Engine/Core/Component.h"

class PlayerMovement;

/// Turns the blower's plume with the steering.
class PlayerBlowerParticles : public Engine::Behaviour {
public:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateOrientation();

private:
    Engine::Handle<PlayerMovement> playerMovement;
};

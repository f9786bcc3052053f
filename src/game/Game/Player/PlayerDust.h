/*
 * Declares the dust clouds: a single emitter, with an x offset and a z angle for each of the cases
 * rise, left and right.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/ParticleSystem.h"

class Player;
class PlayerMovement;

/// Dust clouds when Kelo starts walking on the ground (and, bound in data, when he rises).
class PlayerDust : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void TriggerHorizontalCloud(int orientation);
    // Registered as an op, like TriggerHorizontalCloud, so it can be called by name.
    void TriggerRiseCloud() { Cloud(emitterOffsetXRise, emitterRotationZRise); }

    Engine::Handle<Player> player;
    Engine::Handle<Engine::ParticleSystem> emitter;
    float emitterOffsetXRise = 0, emitterRotationZRise = 0;
    float emitterOffsetXLeft = 0, emitterRotationZLeft = 0;
    float emitterOffsetXRight = 0, emitterRotationZRight = 0;

private:
    void OnControlVectorChange();
    void Cloud(float offsetX, float rotationZ);
    // Taken from player in OnCreate, not loaded through Reflect.
    Engine::Handle<PlayerMovement> playerMovement;
};

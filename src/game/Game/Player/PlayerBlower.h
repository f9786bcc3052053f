#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/ParticleSystem.h"

class PlayerBlowerAudio;
class PlayerMovement;

/// Kelo's leaf blower: runs while he steers sideways or up, pointing along the steering.
class PlayerBlower : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Shared by all code; survives scene loads on purpose (only Enable and Disable change it).
    static bool Blowing() { return blowing_; }
    static void SetBlowing(bool b) { blowing_ = b; }

    void Enable();
    void Disable();
    void RotateAccordingToDirection(Engine::Vec2 direction);
    Engine::Vec2 Direction() const { return direction_; }
    void SetDirection(Engine::Vec2 d) { direction_ = d; }

    Engine::Handle<PlayerBlowerAudio> blowerAudio;
    Engine::Handle<Engine::ParticleSystem> blowerParticles;

private:
    void OnControlVectorChange();
    static inline bool blowing_ = false;
    Engine::Vec2 direction_;
    Engine::Handle<PlayerMovement> playerMovement;
};

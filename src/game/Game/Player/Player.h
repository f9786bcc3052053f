/*
 * Gathers Kelo's parts in one place, so that one component can reach another through it. The
 * references come from the archive through Player::Reflect.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/ParticleSystem.h"
#include "Flow/SoundDatabaseSO.h"

// Forward declarations are enough, as only handles and pointers to these types appear here; code
// that uses a part includes its header.
class PlayerVisual;
class PlayerMovement;
class PlayerFall;
class PlayerDust;
class ShockWave;

/// Kelo's root: references to his parts.
class Player : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;

    // The accessors give null for a part that is not set, so callers check before use.
    PlayerMovement* Movement() const { return movement.Get(); }
    PlayerFall* Fall() const { return fall.Get(); }
    PlayerDust* Dust() const { return dust.Get(); }
    ShockWave* StompWave() const { return stompWave.Get(); }
    Engine::ParticleSystem* StompParticles() const { return stompParticles.Get(); }
    Engine::ParticleSystem* StompTrails() const { return stompTrails.Get(); }

    Engine::AssetRef<SoundDatabaseSO> soundDatabase;
    bool flipVisual = false;
    Engine::Handle<PlayerVisual> visual;
    Engine::Handle<PlayerMovement> movement;
    Engine::Handle<PlayerFall> fall;
    Engine::Handle<PlayerDust> dust;
    Engine::Handle<ShockWave> stompWave;
    Engine::Handle<Engine::ParticleSystem> stompParticles;
    Engine::Handle<Engine::ParticleSystem> stompTrails;
};

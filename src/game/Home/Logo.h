#pragma once
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Sequences/Sequence.h"
#include "Engine/UI/PointerEventTrigger.h"

namespace Home {

/// The title as a tap toy: each tap grows it, from the fifth it wobbles harder and harder, the tenth
/// pops it, and two seconds later it is back at its own size.
class Logo : public Engine::Behaviour {
public:
    enum class State : int { Idle = 0, Respawning = 1 };
    static constexpr float displaceEffectAmount = 0.001f;

    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnDisable() override;

    void OnTap();
    int Counter() const { return counter; }
    State GetState() const { return state; }

    Engine::Handle<Engine::PointerEventTrigger> eventTrigger;
    Engine::Handle<Engine::SpriteRenderer> image;
    /// Null draws the plain sprite.
    Engine::AssetRef<Engine::Material> spriteDefaultMaterial;
    Engine::AssetRef<Engine::Material> spriteDisplaceMaterial;
    Engine::Handle<Engine::ParticleSystem> popParticles;
    Engine::AssetRef<Engine::AudioClip> push;
    Engine::AssetRef<Engine::AudioClip> pop;
    int counter = 0;
    State state = State::Idle;

private:
    void Enlarge();
    void StartDisplacement(float ratio);
    void Pop();
    void Restore();
    Engine::Sequence Displacement(float ratio);
    Engine::Sequence Respawn();
    Engine::SequenceHandle displacement_;
};

} // namespace Home

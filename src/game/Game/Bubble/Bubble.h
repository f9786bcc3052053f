#pragma once
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Tween/TweenHandle.h"

class BubbleVisual;

/// A soap bubble: launched from the blower's ring, it grows, drifts, and pops on the first thing it
/// touches or at the end of its life.
class Bubble : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnTriggerBegin(Engine::Collider2D& other) override { Pop(); }

    void Initialize(Engine::Vec2 direction);
    void Pop();

    bool Popped() const { return popped; }
    /// The lifetime drawn at initialisation, after which the bubble pops by itself.
    float Lifetime() const { return drawnLifetime_; }

    static constexpr float GrowDuration = 1;

    Engine::Handle<Engine::Rigidbody2D> rb;
    Engine::Handle<Engine::Collider2D> col;
    float spawnImpulse = 6;
    float spawnImpulseVariation = 1;
    float sizeAdditionToLinearDrag = 0.1f;
    float lifetime = 5;
    float lifetimeVariation = 1;
    Engine::Handle<BubbleVisual> visual;
    Engine::Handle<Engine::ParticleSystem> popParticles;
    Engine::Handle<Engine::AudioSource> popAudioSource;
    Engine::Vec3 initialLocalScale{1, 1, 1};
    Engine::Vec3 targetLocalScale{1, 1, 1};
    bool popped = false;

private:
    Engine::TweenHandle scaleTween_;
    float drawnLifetime_ = 0;
};

#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Sequences/Sequence.h"

class DecoBombExplosion;

/// The bauble's look: whole while it hangs and falls, broken for a moment when it bursts.
class DecoBombVisual : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    /// Broken sprite for brokenFrameDuration, then hidden; shards and the flash.
    void Impact();
    /// Whole again, grown from nothing in 0.25 s.
    void Restore();
    Engine::Sprite* DefaultSprite() const { return defaultSprite.Get(); }

    Engine::Handle<Engine::SpriteRenderer> spriteRenderer;
    Engine::AssetRef<Engine::Sprite> brokenSprite;
    float brokenFrameDuration = 0.125f;
    Engine::Handle<Engine::ParticleSystem> impactParticles;
    Engine::Handle<DecoBombExplosion> explosion;

private:
    Engine::Sequence ShowBroken();
    Engine::AssetRef<Engine::Sprite> defaultSprite;
};

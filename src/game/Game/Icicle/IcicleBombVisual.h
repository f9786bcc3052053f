#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Sequences/Sequence.h"
#include "ZelmLib/Motion/SpriteSwitch.h"

class IcicleBombExplosion;

/// The icicle bomb's look: a glinting icicle, a puff of frost when it lets go, broken for three
/// frames when it shatters.
class IcicleBombVisual : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void Release();
    void Impact();
    /// Whole again, glinting from the first frame, grown from nothing in 0.25 s.
    void Restore();

    Engine::Handle<Engine::SpriteRenderer> spriteRenderer;
    Engine::Handle<ZelmLib::Motion::SpriteSwitch> spriteSwitch;
    Engine::AssetRef<Engine::Sprite> brokenSprite;
    Engine::Handle<Engine::ParticleSystem> releaseParticles;
    Engine::Handle<Engine::ParticleSystem> impactParticles;
    Engine::Handle<IcicleBombExplosion> explosion;

private:
    Engine::Sequence ShowBroken();
};

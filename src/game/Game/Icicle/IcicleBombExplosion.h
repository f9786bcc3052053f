#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/SpriteRenderer.h"

/// The flash of a shattering icicle: shown, grown from 0.9 to 1.5, then hidden.
class IcicleBombExplosion : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void Trigger();

    Engine::Handle<Engine::SpriteRenderer> spriteRenderer;
};

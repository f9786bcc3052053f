#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/SpriteRenderer.h"

/// The flash of a bursting bauble: shown, grown from half to one and a half, then hidden.
class DecoBombExplosion : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void Trigger();

    Engine::Handle<Engine::SpriteRenderer> spriteRenderer;
};

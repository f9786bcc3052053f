#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/SpriteRenderer.h"

/// A fish sprite that faces the way it swims: mirrored exactly while moving right.
class FishVisual : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnPhysicsStep() override;

    Engine::Handle<Engine::SpriteRenderer> sr;
    Engine::Handle<Engine::Rigidbody2D> rb;
};

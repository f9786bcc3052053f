#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Reflection/Archive.h"

/// A rolling cylinder; its motor and sound read its body.
class Roller : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override { ar("rb", rb); }

    Engine::Rigidbody2D* RB() const { return rb.Get(); }
    /// Degrees per second.
    float AngularVelocity() const { return rb ? rb->AngularVelocity() : 0.f; }

    Engine::Handle<Engine::Rigidbody2D> rb;
};

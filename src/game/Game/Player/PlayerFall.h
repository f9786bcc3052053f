#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Reflection/Archive.h"

/// Drags Kelo down into the pit once he has entered it (disabled while playing).
class PlayerFall : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override {
        ar("rb", rb);
        ar("force", force);
    }
    void OnPhysicsStep() override {
        if (rb) rb->AddForce(force);
    }

    Engine::Handle<Engine::Rigidbody2D> rb;
    Engine::Vec2 force;
};

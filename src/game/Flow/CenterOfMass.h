#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Reflection/Archive.h"

/// Moves its body's centre of mass (in the body's local space) once, on creation.
class CenterOfMass : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override {
        ar("rb", rb);
        ar("centerOfMass", centerOfMass);
    }
    void OnCreate() override;

    Engine::Handle<Engine::Rigidbody2D> rb;
    Engine::Vec2 centerOfMass;
};

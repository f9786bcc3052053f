#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Reflection/Archive.h"

/// A plank on a hinge that tips under leaves and Kelo. Past its maximum angle it stops dead and is
/// pushed back towards level.
class Seesaw : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

    Engine::Rigidbody2D* RB() const { return rb.Get(); }

    Engine::Handle<Engine::Rigidbody2D> rb;
    bool clampAngle = true;
    float maxAngle = 30;
    float returnForce = 25;
    float randomTorque = 1;
};

#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Reflection/Archive.h"

/// A hinged decoration that the blower's stream swings: every step a stream collider stays in its
/// trigger while the blower blows, it gets a torque away from the stream.
class HangingDecoBase : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnTriggerStay(Engine::Collider2D& other) override;

    /// The torque a stream collider at that world position gives (0 when it is not one).
    float TorqueFrom(const Engine::Collider2D& other) const;

    Engine::Handle<Engine::Rigidbody2D> bodyRigidBody;
    int airstreamLayer = -1;
    float torqueForce = 3;
};

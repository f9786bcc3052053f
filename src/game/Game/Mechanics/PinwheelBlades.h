#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/Archive.h"
#include "ZelmLib/Motion/Rotate.h"

/// Pinwheel blades: spin faster while the blower's stream touches them, coast back to the idle speed
/// (the authored rotation) when it stops. The trigger collider on this object meets the stream.
class PinwheelBlades : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnTriggerStay(Engine::Collider2D& other) override;

    float CurrentSpeed() const { return currentSpeed; }

    Engine::Handle<Engine::Transform> visualTransform;
    Engine::Handle<ZelmLib::Motion::Rotate> visualRotate;
    int airstreamLayer = 12;
    float acceleration = 60;
    float maxSpeed = 1500;
    float slowdown = 0.97f;
    int direction = 1;
    float defaultSpeed = 0;
    float currentSpeed = 0;
};

#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Sequences/Sequence.h"

class Roller;

/// Turns its roller with a constant torque; a stalled roller may briefly push the other way.
class RollerMotor : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

    /// Turning slower than 0.1 degrees per second.
    bool IsStuck() const;
    void InitiateReverse();
    bool Reversing() const { return reversing; }

    float constantTorque = 0.1f;
    bool reverseWhenStuck = false;
    float reverseDuration = 1;
    Engine::Handle<Roller> parentRoller;
    bool reversing = false;

private:
    Engine::Sequence ReverseSequence();
};

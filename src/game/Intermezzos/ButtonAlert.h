#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"

namespace Intermezzos {

/// Nudges its button now and then (a small rotation punch) so a child finds the way on.
class ButtonAlert : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnFrame() override;
    float RandomPeriod() const;

    float initialDelay = 30;
    float minPeriod = 3;
    float maxPeriod = 5;
    float punchStrength = 1.15f;
    float punchDuration = 1;
    int punchVibrato = 3;
    float punchElasticity = 1;
    float nextAlert = 0;
};

} // namespace Intermezzos

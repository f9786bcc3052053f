#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec3.h"

namespace Engine {

/// Emits camera-shake impulses. Every impulse listener feels each impulse: an oscillation along the
/// impulse's velocity with an attack, a sustain and a decay.
class ImpulseSource final : public Component {
public:
    void Reflect(Archive& ar) override;
    /// Emits with the authored default velocity.
    void GenerateImpulse();
    void GenerateImpulseWithVelocity(Vec3 velocity);

    Vec3 defaultVelocity{0, -1, 0};
    float amplitudeGain = 1;
    float frequency = 12; // oscillations per second
    float attack = 0.02f; // seconds
    float sustain = 0.1f;
    float decay = 0.4f;
};

} // namespace Engine

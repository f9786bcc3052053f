#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Reflection/Archive.h"
#include "ZelmLib/Music/AudioClipSet.h"
#include <cstdint>
#include <vector>

class DrumLeafEffector;

/// A drum that bounces Kelo high and tosses the leaves lying on its skin.
class Drum : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;

    /// Plays a hit, wobbles the skin, launches the leaves on it; returns Kelo's impulse.
    Engine::Vec2 Hit();
    /// True the first time it is asked for this body in the current physics step: Kelo touches the
    /// skin with several colliders at once and must bounce once.
    bool ClaimBounce(const Engine::Object* body);

    Engine::Handle<Engine::Transform> visual;
    ZelmLib::AudioClipSet hitClipSet;
    float launchImpulse = 15;
    float launchHorizontalVariability = 0.5f;
    Engine::Handle<DrumLeafEffector> leafEffector;

private:
    struct Bounce {
        const Engine::Object* body;
        float stepTime;
    };
    std::vector<Bounce> bounces_;
};

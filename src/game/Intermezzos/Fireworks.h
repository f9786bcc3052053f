#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/ParticleSystem.h"

namespace Intermezzos {

/// Bursts over the story's sky: the first where it was placed, later ones anywhere in the area.
class Fireworks : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnPhysicsStep() override;

    void Pop();
    void SetInitialPopTime();
    void SetNextPopTime();

    /// x min, y min, width, height in world units.
    struct Area {
        float x = -5, y = 0, width = 10, height = 4;
        void Reflect(Engine::Archive& ar) {
            ar("x", x);
            ar("y", y);
            ar("width", width);
            ar("height", height);
        }
    };
    Area area;
    float initialDelay = 1.5f;
    float minPeriod = 1;
    float maxPeriod = 3;
    Engine::Handle<Engine::ParticleSystem> particleSys;
    bool initialPop = true;
    float nextPopTime = 0;
};

} // namespace Intermezzos

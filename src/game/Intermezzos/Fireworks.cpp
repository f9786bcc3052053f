/*
 * Plays a particle system again and again at random intervals. The physics step compares the clock
 * with nextPopTime, moves the system, plays it and draws the next time.
 */
#include "Intermezzos/Fireworks.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Intermezzos::Fireworks, "Fireworks").Op("Pop", &Intermezzos::Fireworks::Pop);

namespace Intermezzos {

void Fireworks::Reflect(Engine::Archive& ar) {
    ar("area", area);
    ar("initialDelay", initialDelay);
    ar("minPeriod", minPeriod);
    ar("maxPeriod", maxPeriod);
    ar("particleSys", particleSys);
    ar("initialPop", initialPop);
}

void Fireworks::OnCreate() { SetInitialPopTime(); }

void Fireworks::SetInitialPopTime() { nextPopTime = Engine::Time::TimeSinceStart() + initialDelay; }

void Fireworks::SetNextPopTime() {
    nextPopTime = Engine::Time::TimeSinceStart() + Engine::Random::Range(minPeriod, maxPeriod);
}

void Fireworks::OnPhysicsStep() {
    if (Engine::Time::TimeSinceStart() <= nextPopTime) return;
    // The first burst keeps the placed position; if initialPop is stored as false, that burst is
    // moved too.
    if (initialPop) {
        initialPop = false;
    } else if (particleSys) {
        // With the default area, x falls between -5 and 5 and y between 0 and 4, at z 0.
        float x = Engine::Random::Range(area.x, area.x + area.width);
        float y = Engine::Random::Range(area.y, area.y + area.height);
        particleSys->transform().SetPosition({x, y, 0});
    }
    Pop();
    SetNextPopTime();
}

void Fireworks::Pop() {
    if (particleSys) particleSys->Play();
}

} // namespace Intermezzos

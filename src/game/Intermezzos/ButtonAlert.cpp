/*
 * Punches the object's rotation at random intervals after a separate first wait; each frame
 * compares the clock with nextAlert, which is pushed forward at every nudge.
 */
#include "Intermezzos/ButtonAlert.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

KELO_REGISTER_TYPE_AS(Intermezzos::ButtonAlert, "ButtonAlert");

namespace Intermezzos {

void ButtonAlert::Reflect(Engine::Archive& ar) {
    ar("initialDelay", initialDelay);
    ar("minPeriod", minPeriod);
    ar("maxPeriod", maxPeriod);
    ar("punchStrength", punchStrength);
    ar("punchDuration", punchDuration);
    ar("punchVibrato", punchVibrato);
    ar("punchElasticity", punchElasticity);
}

void ButtonAlert::OnCreate() { nextAlert = Engine::Time::TimeSinceStart() + initialDelay; }

float ButtonAlert::RandomPeriod() const { return Engine::Random::Range(minPeriod, maxPeriod); }

void ButtonAlert::OnFrame() {
    float now = Engine::Time::TimeSinceStart();
    if (now <= nextAlert) return;
    // Counted from now, so a long frame brings one nudge, not several to catch up.
    nextAlert = now + RandomPeriod();
    Engine::Tweens::Kill(&transform());
    // A punch killed midway can leave the object tilted, so it goes back to zero before the next;
    // a rotation set in the scene is not kept.
    transform().SetLocalEulerAngles({0, 0, 0});
    Engine::Tweens::PunchRotation(transform(), {0, 0, punchStrength}, punchDuration, punchVibrato, punchElasticity);
}

} // namespace Intermezzos

/*
 * Runs a callback after a delay in game time, in a sequence started on the component, and drops it
 * if the component goes away or is disabled first.
 */
#include "ZelmLib/Utils/ComponentExtensions.h"
#include "Engine/Core/Time.h"
#include "Engine/Sequences/Sequence.h"

namespace ZelmLib {

namespace {
Engine::Sequence DelayedCall(Engine::Handle<Engine::Component> owner, std::function<void()> callback, float time) {
    float t = 0;
    // With time 0.5 and 0.2 s frames, t reaches 0.6 on the third frame and the callback runs.
    while (t < time) {
        co_await Engine::NextFrame{};
        Engine::Component* c = owner.Get();
        if (!c || !c->Enabled()) co_return; // switched off meanwhile: the call is dropped
        t += Engine::Time::DeltaTime();
    }
    if (owner.Get() && owner->Enabled()) callback();
}
} // namespace

void ComponentExtensions::Invoke(Engine::Component* component, std::function<void()> callback, float time) {
    if (!component || !callback) return;
    component->StartSequence(DelayedCall(Engine::Handle<Engine::Component>(component), std::move(callback), time));
}

} // namespace ZelmLib

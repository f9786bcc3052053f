/*
 * Switches a component on and off and forwards its timed work to the world's sequence runner, with
 * the component itself as owner. SetEnabled runs the hooks through World::SafeCall and uses
 * enabledCalled to keep them paired, so OnDisable runs only after an earlier enable.
 */
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/World.h"
#include "Engine/Sequences/Sequence.h"

namespace Engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before creation or during destruction the flag changes but no hook runs.
    if (!gameObject_ || gameObject_->Constructing() || !state_.created || state_.destroying) return;
    if (enabled && gameObject_->ActiveInHierarchy() && !state_.enabledCalled) {
        // Set before the hook, so a SetEnabled(false) made inside OnEnable still reaches
        // OnDisable.
        state_.enabledCalled = true;
        World::SafeCall(this, "enable", [&] { OnEnable(); });
    } else if (!enabled && state_.enabledCalled) {
        state_.enabledCalled = false;
        World::SafeCall(this, "disable", [&] { OnDisable(); });
    }
}

bool Component::IsActiveAndEnabled() const {
    // False for a component without an object or one being destroyed, even if its own flag is set.
    return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy() && !state_.destroying;
}

bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

SequenceHandle Component::StartSequence(Sequence sequence) {
    if (!gameObject_->ActiveInHierarchy() || state_.destroying) {
        // An inactive object cannot run sequences.
        return {};
    }
    return gameObject_->world().Sequences().Start(this, std::move(sequence));
}

void Component::StopSequence(const SequenceHandle& handle) { gameObject_->world().Sequences().Stop(handle); }
void Component::StopAllSequences() { gameObject_->world().Sequences().StopAllOwnedBy(this); }
void Component::Invoke(std::function<void()> fn, float delay) {
    gameObject_->world().Sequences().Invoke(this, std::move(fn), delay);
}
void Component::CancelInvoke() { gameObject_->world().Sequences().CancelInvokes(this); }
bool Component::IsInvoking() const { return gameObject_->world().Sequences().HasInvokes(this); }

} // namespace Engine

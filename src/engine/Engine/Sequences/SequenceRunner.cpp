/*
 * Drives sequences and delayed calls from two entry points, RunFrame for time, frame and condition
 * waits and RunAfterPhysicsStep for physics waits. Both go through Resume, which runs a coroutine
 * to its next wait and frees it once ended. Callbacks may start, stop or cancel work in the middle
 * of a pass, so entries are only marked during the loops and erased by Compact at the end of
 * RunFrame.
 */
#include "Engine/Sequences/SequenceRunner.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include <algorithm>

namespace Engine {

// Frees the frame of a sequence that was marked done without passing through Resume or Stop, such
// as one whose owner died.
SequenceState::~SequenceState() {
    if (rootHandle) rootHandle.destroy();
}

SequenceRunner::~SequenceRunner() { Clear(); }

SequenceHandle SequenceRunner::Start(Component* owner, Sequence seq) {
    SequenceHandle h;
    // An empty sequence gives a handle that never reads as running.
    if (!seq.Valid()) return h;
    auto s = std::make_shared<SequenceState>();
    s->id = nextId_++;
    s->owner = owner;
    if (owner) s->ownerLife = owner->Life();
    s->rootHandle = seq.Release();
    // A raw pointer back to the state: the state must outlive the frame, which it does because it
    // owns the root handle.
    s->rootHandle.promise().root = s.get();
    s->current = s->rootHandle;
    h.state_ = s;
    h.id_ = s->id;
    // Listed before the first resume, so the body can already be found by StopAllOwnedBy and
    // CountOwnedBy.
    states_.push_back(s);
    // Runs at once up to its first wait, as a started sequence does.
    Resume(s);
    return h;
}

void SequenceRunner::Resume(const std::shared_ptr<SequenceState>& s) {
    if (s->done || s->stopRequested || !s->current) return;
    s->running = true;
    // Cleared so that the value after resume tells what this run suspended on.
    s->wait = WaitKind::None;
    auto h = s->current;
    h.resume();
    s->running = false;
    // The wait itself can't see the step count and leaves -1. Suspending at step 5 stores 5, and
    // the step that raises the count to 6 resumes it.
    if (s->wait == WaitKind::PhysicsStep && s->sinceStep < 0) s->sinceStep = stepCount_;
    // A sequence that stopped itself while running is ended here, once its coroutine has suspended
    // and may be destroyed.
    if (s->stopRequested && !s->done) s->done = true;
    if (s->done && s->rootHandle) {
        auto root = s->rootHandle;
        // The handles are cleared before destroy, because destructors in the frame may call back
        // into the runner and must not find a frame to destroy again.
        s->rootHandle = {};
        s->current = {};
        root.destroy();
    }
}

void SequenceRunner::Stop(const SequenceHandle& h) {
    auto s = h.state_.lock();
    if (!s || s->done) return;
    s->stopRequested = true;
    // A running coroutine can't be destroyed from inside its own call; Resume finishes the stop
    // when control returns.
    if (!s->running) {
        s->done = true;
        if (s->rootHandle) {
            auto root = s->rootHandle;
            s->rootHandle = {};
            s->current = {};
            root.destroy();
        }
    }
}

void SequenceRunner::StopAllOwnedBy(const Component* owner) {
    for (size_t i = 0; i < states_.size(); ++i) {
        // Indexing with a copied pointer stays valid if a destructor run by Stop adds to states_.
        auto s = states_[i];
        if (s->owner == owner && !s->done) {
            SequenceHandle h;
            h.state_ = s;
            Stop(h);
        }
    }
}

int SequenceRunner::CountOwnedBy(const Component* owner) const {
    int n = 0;
    for (auto& s : states_)
        if (s->owner == owner && !s->done && !s->stopRequested) ++n;
    return n;
}

void SequenceRunner::Invoke(Component* owner, std::function<void()> fn, float delay) {
    delayed_.push_back({owner, owner ? owner->Life() : nullptr, Time::TimeSinceStart() + delay, std::move(fn)});
}

// Marks only, as this may be called from a delayed call while RunFrame walks the list.
void SequenceRunner::CancelInvokes(const Component* owner) {
    for (auto& d : delayed_)
        if (d.owner == owner) d.cancelled = true;
}

bool SequenceRunner::HasInvokes(const Component* owner) const {
    for (auto& d : delayed_)
        if (d.owner == owner && !d.cancelled) return true;
    return false;
}

void SequenceRunner::RunFrame() {
    int64_t frame = Time::FrameCount();
    float t = Time::TimeSinceStart();
    float ut = Time::UnscaledTime();
    // The count is fixed up front: a sequence started during this pass has already run to its
    // first wait and is next examined in the following pass.
    size_t n = states_.size();
    for (size_t i = 0; i < n; ++i) {
        // The copy keeps the state alive, and the reference given to Resume valid, if states_
        // reallocates meanwhile.
        auto s = states_[i];
        if (s->done || s->stopRequested) continue;
        if (s->ownerLife && !s->ownerLife->alive) {
            s->done = true;
            continue;
        }
        bool ready = false;
        switch (s->wait) {
        // The frame comparison makes each wait last into a later frame, even a wait of zero
        // seconds.
        case WaitKind::NextFrame: ready = frame > s->sinceFrame; break;
        case WaitKind::ScaledSeconds: ready = frame > s->sinceFrame && t >= s->until; break;
        case WaitKind::RealSeconds: ready = frame > s->sinceFrame && ut >= s->until; break;
        case WaitKind::Until:
            if (frame > s->sinceFrame) {
                try {
                    ready = !s->condition || s->condition();
                } catch (const std::exception& e) {
                    Log::Error(std::string("Exception in a sequence's wait condition: ") + e.what());
                    // Ends the sequence without resuming it; Compact then drops the state, which
                    // frees the coroutine.
                    s->done = true;
                }
            }
            break;
        default: break;
        }
        if (ready) Resume(s);
    }
    // Delayed calls: a disabled or destroyed owner never fires.
    size_t dn = delayed_.size();
    for (size_t i = 0; i < dn; ++i) {
        if (delayed_[i].cancelled || delayed_[i].at > t) continue;
        // Copied because the callback may call Invoke and reallocate delayed_.
        Delayed d = delayed_[i];
        // Marked before the owner check, so a call that comes due while its owner is disabled is
        // dropped, not postponed.
        delayed_[i].cancelled = true;
        if (d.ownerLife && (!d.ownerLife->alive || !d.owner->IsActiveAndEnabled())) continue;
        try {
            d.fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a delayed call: ") + e.what());
        }
    }
    Compact();
}

void SequenceRunner::RunAfterPhysicsStep() {
    // Counted before the loop, so a sequence that waits again during this pass stores the new
    // count and resumes after the next step.
    ++stepCount_;
    size_t n = states_.size();
    for (size_t i = 0; i < n; ++i) {
        auto s = states_[i];
        if (s->done || s->stopRequested || s->wait != WaitKind::PhysicsStep) continue;
        if (s->ownerLife && !s->ownerLife->alive) {
            s->done = true;
            continue;
        }
        if (stepCount_ > s->sinceStep) Resume(s);
    }
}

void SequenceRunner::Compact() {
    states_.erase(
        std::remove_if(states_.begin(), states_.end(), [](const std::shared_ptr<SequenceState>& s) { return s->done; }),
        states_.end());
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return d.cancelled; }),
                   delayed_.end());
}

void SequenceRunner::Clear() {
    for (auto& s : states_) {
        s->done = true;
        if (s->rootHandle) {
            auto r = s->rootHandle;
            s->rootHandle = {};
            r.destroy();
        }
    }
    states_.clear();
    delayed_.clear();
}

} // namespace Engine

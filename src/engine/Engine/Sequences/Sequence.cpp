/*
 * Implements the coroutine side of timed sequences: nesting, ending, failure and the waits. Each
 * coroutine in a nested chain points to the same SequenceState, where a wait records the handle to
 * resume and the condition for it. SequenceRunner later reads that record and resumes the
 * innermost coroutine.
 */
#include "Engine/Sequences/Sequence.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Sequences/SequenceRunner.h"

namespace Engine {

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        // The old frame goes first; destroying it also destroys nested Sequence objects living in
        // it.
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (h_) h_.destroy();
}

// Hands the shared state down to the nested coroutine, then returns its handle so that it starts
// immediately, without waiting for a frame.
std::coroutine_handle<> Sequence::await_suspend(CoHandle parent) noexcept {
    h_.promise().root = parent.promise().root;
    h_.promise().parent = parent;
    return h_;
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(CoHandle h) noexcept {
    auto& p = h.promise();
    // A nested sequence that ends continues its caller in the same resume. Without a caller, the
    // whole sequence is marked done and control returns to the runner.
    if (p.parent && p.root && !p.root->done) {
        p.root->current = p.parent;
        return p.parent;
    }
    if (p.root) p.root->done = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    // The owner is dereferenced only while its life record says alive, since a sequence can
    // outlast its component.
    std::string where = root && root->owner && root->ownerLife && root->ownerLife->alive
                            ? root->owner->TypeName() + " on " + root->owner->gameObject().Name()
                            : std::string("a sequence");
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Exception in a timed sequence of " + where + ": " + e.what());
    } catch (...) {
        Log::Error("Exception in a timed sequence of " + where);
    }
    // A failing sequence ends whole: the caller of a nested one does not go on.
    if (root) root->done = true;
    parent = {};
}

namespace {
// The waits use this pointer unchecked, so a coroutine must be started by SequenceRunner::Start or
// awaited from one that was.
SequenceState* RootOf(Sequence::CoHandle h) { return h.promise().root; }
} // namespace

void WaitSeconds::await_suspend(Sequence::CoHandle h) const noexcept {
    auto* r = RootOf(h);
    r->current = h;
    r->wait = WaitKind::ScaledSeconds;
    // Waiting 0.5 at time 12.0 in frame 300 gives 12.5; the sequence resumes in the first later
    // frame whose time has reached that.
    r->until = Time::TimeSinceStart() + seconds;
    r->sinceFrame = Time::FrameCount();
}

void WaitRealSeconds::await_suspend(Sequence::CoHandle h) const noexcept {
    auto* r = RootOf(h);
    r->current = h;
    r->wait = WaitKind::RealSeconds;
    r->until = Time::UnscaledTime() + seconds;
    r->sinceFrame = Time::FrameCount();
}

void NextFrame::await_suspend(Sequence::CoHandle h) const noexcept {
    auto* r = RootOf(h);
    r->current = h;
    r->wait = WaitKind::NextFrame;
    r->sinceFrame = Time::FrameCount();
}

void NextPhysicsStep::await_suspend(Sequence::CoHandle h) const noexcept {
    auto* r = RootOf(h);
    r->current = h;
    r->wait = WaitKind::PhysicsStep;
    r->sinceStep = -1; // set by the runner that owns the step count
}

void WaitUntil::await_suspend(Sequence::CoHandle h) const {
    auto* r = RootOf(h);
    r->current = h;
    r->wait = WaitKind::Until;
    // The runner polls its own copy, held in the shared state. await_ready has already tested the
    // condition once, so polling starts in a later frame.
    r->condition = [copy = *this] { return copy.Check(); };
    r->sinceFrame = Time::FrameCount();
}

bool SequenceHandle::IsRunning() const {
    auto s = state_.lock();
    // An ended sequence can stay in the runner's list until it is compacted, so a live pointer
    // alone doesn't mean running.
    return s && !s->done && !s->stopRequested;
}

} // namespace Engine

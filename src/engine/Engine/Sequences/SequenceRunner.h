/*
 * Declares the state shared between a running coroutine and its runner, and the runner that owns
 * those states and the delayed calls. Handles hold only weak references, so dropping a state from
 * the runner ends what they can observe.
 */
#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Sequences/Sequence.h"
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// Owns the outermost coroutine frame through rootHandle; nested frames belong to Sequence objects
// inside it.
struct SequenceState {
    uint64_t id = 0;
    Component* owner = nullptr;
    std::shared_ptr<ObjectLife> ownerLife;
    Sequence::CoHandle rootHandle{};
    // The innermost suspended coroutine, which is the one to resume; equal to rootHandle when
    // nothing is nested. Not owned.
    Sequence::CoHandle current{};
    WaitKind wait = WaitKind::None;
    // Compared with scaled or unscaled time depending on wait.
    float until = 0;
    int64_t sinceFrame = 0;
    int64_t sinceStep = 0;
    std::function<bool()> condition;
    // True while Resume is inside the coroutine, when its frame must not be destroyed.
    bool running = false;
    bool done = false;
    bool stopRequested = false;
    ~SequenceState();
};

/// Runs the world's timed sequences and delayed calls.
class SequenceRunner {
public:
    ~SequenceRunner();
    SequenceHandle Start(Component* owner, Sequence seq);
    void Stop(const SequenceHandle& h);
    void StopAllOwnedBy(const Component* owner);
    void Invoke(Component* owner, std::function<void()> fn, float delay);
    void CancelInvokes(const Component* owner);
    bool HasInvokes(const Component* owner) const;
    int CountOwnedBy(const Component* owner) const;

    /// Resume every sequence whose frame-based wait is over, then fire due delayed calls.
    void RunFrame();
    /// Resume sequences that waited for a physics step.
    void RunAfterPhysicsStep();
    // Drops delayed calls without firing them.
    void Clear();
    // Includes ended sequences until the next RunFrame compacts the list.
    size_t ActiveCount() const { return states_.size(); }
    int64_t StepCount() const { return stepCount_; }

private:
    void Resume(const std::shared_ptr<SequenceState>& s);
    void Compact();
    struct Delayed {
        Component* owner;
        // Null when there is no owner; the call then fires without an owner check.
        std::shared_ptr<ObjectLife> ownerLife;
        float at;
        std::function<void()> fn;
        // Also set once the call has come due, so that Compact removes it.
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<SequenceState>> states_;
    std::vector<Delayed> delayed_;
    uint64_t nextId_ = 1;
    int64_t stepCount_ = 0;
    bool iterating_ = false;
};

} // namespace Engine

#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace Engine {

class Component;
struct SequenceState;

/// A timed sequence: a coroutine owned by a component. Write it as a member returning Sequence and
/// start it with Component::StartSequence. Inside, co_await one of the waits below or another Sequence.
class Sequence {
public:
    struct promise_type;
    using CoHandle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(CoHandle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        SequenceState* root = nullptr;
        CoHandle parent{};
        Sequence get_return_object() { return Sequence(CoHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    explicit Sequence(CoHandle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence();

    bool Valid() const { return static_cast<bool>(h_); }
    CoHandle Release() {
        auto h = h_;
        h_ = {};
        return h;
    }

    // Awaiting a nested sequence runs it to its end before the caller goes on.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(CoHandle parent) noexcept;
    void await_resume() const noexcept {}

private:
    CoHandle h_{};
};

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, PhysicsStep, Until };

/// Wait this many seconds of scaled game time (a zero wait still yields to the next frame).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::CoHandle h) const noexcept;
    void await_resume() const noexcept {}
};
/// Wait real (unscaled) seconds.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::CoHandle h) const noexcept;
    void await_resume() const noexcept {}
};
/// Wait one frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::CoHandle h) const noexcept;
    void await_resume() const noexcept {}
};
/// Wait until after the next physics step.
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::CoHandle h) const noexcept;
    void await_resume() const noexcept {}
};
/// Wait until the condition holds; it is polled once per frame.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Sequence::CoHandle h) const;
    void await_resume() const noexcept {}
};

/// Identifies a started sequence; reads as not running once it ended or was stopped.
class SequenceHandle {
public:
    SequenceHandle() = default;
    bool IsRunning() const;
    uint64_t Id() const { return id_; }
    explicit operator bool() const { return IsRunning(); }

private:
    friend class SequenceRunner;
    std::weak_ptr<SequenceState> state_;
    uint64_t id_ = 0;
};

} // namespace Engine

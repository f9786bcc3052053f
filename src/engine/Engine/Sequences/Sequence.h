#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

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
/// The condition is kept inline and must be trivially copyable: capture `this`, pointers and plain
/// values only. (Our compiler destroys temporaries of a co_await expression twice, so a lambda
/// holding a shared_ptr or a string there would be freed twice; keep such state in a local of the
/// sequence and capture a pointer to it.)
struct WaitUntil {
    template <class F>
    requires std::is_invocable_r_v<bool, const F&> WaitUntil(F f) {
        static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                      "WaitUntil: capture only this, pointers and plain values (see the comment above)");
        static_assert(sizeof(F) <= sizeof(storage_) && alignof(F) <= alignof(std::max_align_t),
                      "WaitUntil: the condition captures too much");
        std::memcpy(storage_, &f, sizeof(F));
        call_ = [](const unsigned char* s) { return static_cast<bool>((*reinterpret_cast<const F*>(s))()); };
    }
    bool Check() const { return call_(storage_); }
    bool await_ready() const { return Check(); }
    void await_suspend(Sequence::CoHandle h) const;
    void await_resume() const noexcept {}

private:
    alignas(std::max_align_t) unsigned char storage_[64];
    bool (*call_)(const unsigned char*) = nullptr;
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

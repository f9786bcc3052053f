#pragma once
#include "Engine/Tween/Ease.h"
#include <cstdint>
#include <functional>

namespace Engine {

/// A started tween. Options set right after starting take effect before its first update.
/// Every call is safe on a tween that has finished or been killed (it does nothing).
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& OnComplete(std::function<void()> fn);
    /// True: advances on unscaled time (keeps running while the game is paused).
    TweenHandle& SetUnscaled(bool unscaled = true);
    /// Stops the tween; with complete it jumps to its end value and runs its completion callback.
    void Kill(bool complete = false);
    bool IsActive() const;
    uint64_t Id() const { return id_; }

private:
    uint64_t id_ = 0;
};

} // namespace Engine

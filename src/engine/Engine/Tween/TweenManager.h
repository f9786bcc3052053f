#pragma once
#include "Engine/Core/Handle.h"
#include "Engine/Core/WorldSystem.h"
#include "Engine/Tween/Ease.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

class World;

/// One running tween. Game code holds a TweenHandle, never this.
struct TweenState {
    uint64_t id = 0;
    Handle<Object> life;          // the tween dies silently when this is gone
    const void* target = nullptr; // what Kill(target) matches
    float duration = 0, delay = 0, elapsed = 0;
    Ease ease = Ease::Unset;
    bool unscaled = false, started = false, finished = false, killed = false;
    std::function<void()> begin;      // captures start values when the tween starts (after its delay)
    std::function<void(float)> apply; // eased progress
    std::function<void()> onComplete;
};

/// Runs every tween of a world once per frame, after the behaviours and sequences (FrameStage::Tweens).
class TweenManager : public WorldSystem {
public:
    explicit TweenManager(World& world) : world_(world) {}
    void RunStage(FrameStage stage) override;
    void OnWorldClear() override;

    TweenState& Add(Object* life, const void* target, float duration, std::function<void()> begin,
                    std::function<void(float)> apply);
    TweenState* Find(uint64_t id);
    /// Stops every tween on target without completing it (no callbacks). Returns how many.
    int KillTarget(const void* target, bool complete = false);
    void Kill(uint64_t id, bool complete = false);
    size_t ActiveCount() const;
    /// Advances every tween by these deltas (the frame hook uses the world's time).
    void Advance(float scaledDt, float unscaledDt);

private:
    void Finish(TweenState& t);
    World& world_;
    std::vector<std::unique_ptr<TweenState>> tweens_;
    std::unordered_map<uint64_t, TweenState*> byId_;
    uint64_t nextId_ = 1;
};

} // namespace Engine

/*
 * Keeps a world's tweens in start order and steps them in the Tweens stage. Add appends a state
 * and indexes it by id; Advance then runs down its delay, calls begin once and feeds eased
 * progress to apply until Finish sets the end value. Killing and finishing only raise flags, so a
 * state stays in place until the sweep at the end of Advance or a world clear.
 */
#include "Engine/Tween/TweenManager.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include <algorithm>

namespace Engine {

TweenState& TweenManager::Add(Object* life, const void* target, float duration, std::function<void()> begin,
                              std::function<void(float)> apply) {
    auto t = std::make_unique<TweenState>();
    t->id = nextId_++;
    t->life.Reset(life);
    t->target = target;
    t->duration = duration > 0 ? duration : 0;
    t->begin = std::move(begin);
    t->apply = std::move(apply);
    // The map points into heap states that don't move when the vector grows. An entry has to leave
    // both containers together.
    byId_[t->id] = t.get();
    tweens_.push_back(std::move(t));
    return *tweens_.back();
}

TweenState* TweenManager::Find(uint64_t id) {
    auto it = byId_.find(id);
    if (it == byId_.end() || it->second->killed || it->second->finished) return nullptr;
    return it->second;
}

// A tween completed while still waiting on its delay begins here first, so apply has a start value
// to work from.
void TweenManager::Finish(TweenState& t) {
    if (t.life.Get()) {
        if (!t.started) {
            t.started = true;
            if (t.begin) t.begin();
        }
        if (t.apply) t.apply(1.f);
    }
    // Set before the callback runs, so a Kill on this tween from inside it finds nothing and can't
    // complete it twice.
    t.finished = true;
    // Life is checked again because apply may have destroyed the object.
    if (t.onComplete && t.life.Get()) {
        auto cb = std::move(t.onComplete);
        World::SafeCall(nullptr, "tween completion", cb);
    }
}

int TweenManager::KillTarget(const void* target, bool complete) {
    int n = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        TweenState& t = *tweens_[i];
        if (t.target != target || t.killed || t.finished) continue;
        ++n;
        if (complete)
            Finish(t);
        else
            t.killed = true;
    }
    return n;
}

void TweenManager::Kill(uint64_t id, bool complete) {
    if (TweenState* t = Find(id)) {
        if (complete)
            Finish(*t);
        else
            t->killed = true;
    }
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (auto& t : tweens_)
        if (!t->killed && !t->finished && t->life.Get()) ++n;
    return n;
}

void TweenManager::RunStage(FrameStage stage) {
    if (stage == FrameStage::Tweens) Advance(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void TweenManager::Advance(float scaledDt, float unscaledDt) {
    // Index loop: completion callbacks may start tweens (appended, run from the next frame) or kill them.
    size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenState* t = tweens_[i].get();
        if (t->killed || t->finished) continue;
        if (!t->life.Get()) {
            t->killed = true;
            continue;
        }
        float dt = t->unscaled ? unscaledDt : scaledDt;
        if (t->delay > 0) {
            t->delay -= dt;
            if (t->delay > 0) continue;
            // With 0.1 s of delay left and a 0.25 s frame, delay becomes -0.15 and the tween
            // advances 0.15 s now.
            dt = -t->delay; // carry the rest of this frame into the tween
            t->delay = 0;
        }
        if (!t->started) {
            t->started = true;
            if (t->begin) t->begin();
        }
        t->elapsed += dt;
        // The zero-duration test also guards the division below.
        if (t->duration <= 0 || t->elapsed >= t->duration) {
            Finish(*t);
            continue;
        }
        float p = t->elapsed / t->duration;
        t->apply(Eases::Evaluate(t->ease, p));
    }
    std::erase_if(tweens_, [this](const std::unique_ptr<TweenState>& t) {
        if (!t->killed && !t->finished) return false;
        // The id is read while the state still exists; returning true then frees it.
        byId_.erase(t->id);
        return true;
    });
}

void TweenManager::OnWorldClear() {
    tweens_.clear();
    byId_.clear();
}

} // namespace Engine

/*
 * Advances the shared clock once per frame and once per fixed step, keeping scaled, unscaled and
 * real time apart.
 */
#include "Engine/Core/Time.h"
#include <algorithm>

namespace Engine {

Time::State Time::s_{};

void Time::BeginFrame(float unscaledDt, float realDt) {
    unscaledDt = std::clamp(unscaledDt, 0.f, s_.maxDelta);
    s_.unscaledDelta = unscaledDt;
    s_.delta = unscaledDt * s_.timeScale;
    // Moves a fifth of the way to the new delta; the first frame has no history and takes it
    // whole.
    s_.smoothDelta = s_.frameCount == 0 ? s_.delta : s_.smoothDelta + (s_.delta - s_.smoothDelta) * 0.2f;
    s_.time += s_.delta;
    s_.unscaledTime += unscaledDt;
    s_.realtime += realDt;
    ++s_.frameCount;
}

void Time::BeginFixedStep() { s_.inFixed = true; }

void Time::EndFixedStep() {
    s_.inFixed = false;
    s_.fixedTime += s_.fixedDelta;
}

void Time::Reset() {
    float fixed = s_.fixedDelta;
    s_ = State{};
    s_.fixedDelta = fixed;
}

} // namespace Engine

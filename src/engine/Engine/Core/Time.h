#pragma once
#include <cstdint>

namespace Engine {

/// The game's clock. Driven by the main loop (or a test); game code reads it, never the wall clock.
class Time {
public:
    static float DeltaTime() { return s_.inFixed ? s_.fixedDelta * s_.timeScale : s_.delta; }
    static float UnscaledDeltaTime() { return s_.inFixed ? s_.fixedDelta : s_.unscaledDelta; }
    static float SmoothDeltaTime() { return s_.smoothDelta; }
    static float FixedDeltaTime() { return s_.fixedDelta; }
    static float FixedTime() { return s_.fixedTime; }
    /// Scaled seconds since start.
    static float TimeSinceStart() { return s_.time; }
    static float UnscaledTime() { return s_.unscaledTime; }
    /// Seconds of real (or, headless, simulated real) time since start-up.
    static float RealtimeSinceStartup() { return s_.realtime; }
    static int64_t FrameCount() { return s_.frameCount; }
    static float TimeScale() { return s_.timeScale; }
    static void SetTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
    static void SetFixedDeltaTime(float dt) { s_.fixedDelta = dt > 0 ? dt : 0.02f; }
    static float MaximumDeltaTime() { return s_.maxDelta; }
    static bool InFixedStep() { return s_.inFixed; }

    // Driven by the main loop.
    static void BeginFrame(float unscaledDt, float realDt);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();

private:
    struct State {
        float delta = 0, unscaledDelta = 0, smoothDelta = 0;
        float fixedDelta = 0.02f, fixedTime = 0;
        float time = 0, unscaledTime = 0, realtime = 0;
        float timeScale = 1, maxDelta = 0.3333333f;
        int64_t frameCount = 0;
        bool inFixed = false;
    };
    static State s_;
};

} // namespace Engine

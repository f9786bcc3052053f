#pragma once
#include <algorithm>
#include <climits>
#include <cmath>

namespace Engine {

/// Scalar helpers the game code shares.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.f;
    static constexpr float Rad2Deg = 180.f / PI;
    static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
    static constexpr float SmoothStep01(float t) { return t * t * (3.f - 2.f * t); }
    /// Sign where zero counts as positive.
    static constexpr float Sign(float v) { return v >= 0 ? 1.f : -1.f; }
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.175494e-38f * 8);
    }
    /// Round half to even (4.5 -> 4, 5.5 -> 6), as the game's thresholds require.
    /// Toward zero, saturated to the int range (NaN gives 0): a cast of an out-of-range value is undefined.
    static int SaturateToInt(double v) {
        if (!(v == v)) return 0;
        if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
        if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
        return static_cast<int>(v);
    }
    static int RoundToInt(float v) { return SaturateToInt(std::nearbyint(static_cast<double>(v))); }
    static float MoveTowards(float cur, float target, float maxDelta) {
        if (std::fabs(target - cur) <= maxDelta) return target;
        return cur + Sign(target - cur) * maxDelta;
    }
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }
    static float DeltaAngle(float current, float target) {
        float d = Repeat(target - current, 360.f);
        if (d > 180.f) d -= 360.f;
        return d;
    }
};

} // namespace Engine

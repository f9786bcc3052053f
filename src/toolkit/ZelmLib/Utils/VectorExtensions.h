/*
 * Builds changed copies of vectors, with one component replaced or each one rounded through a
 * shared helper; arguments come by value, so the caller's vector stays as it was.
 */
#pragma once
#include "Engine/Core/Vec2.h"
#include "Engine/Core/Vec3.h"
#include <cmath>

namespace ZelmLib {

class VectorExtensions {
public:
    static constexpr Engine::Vec2 WithX(Engine::Vec2 v, float x) { return {x, v.y}; }
    static constexpr Engine::Vec2 WithY(Engine::Vec2 v, float y) { return {v.x, y}; }
    static constexpr Engine::Vec3 WithX(Engine::Vec3 v, float x) { return {x, v.y, v.z}; }
    static constexpr Engine::Vec3 WithY(Engine::Vec3 v, float y) { return {v.x, y, v.z}; }
    static constexpr Engine::Vec3 WithZ(Engine::Vec3 v, float z) { return {v.x, v.y, z}; }
    /// Each component to `decimals` places, ties to even.
    static Engine::Vec2 Round(Engine::Vec2 v, int decimals) { return {RoundTo(v.x, decimals), RoundTo(v.y, decimals)}; }
    static Engine::Vec3 Round(Engine::Vec3 v, int decimals) {
        return {RoundTo(v.x, decimals), RoundTo(v.y, decimals), RoundTo(v.z, decimals)};
    }

private:
    // Scales by a power of ten, rounds and scales back, in double to keep digits a float product
    // would lose. With 2 decimals, 1.237 goes to 123.7, 124 and 1.24. Zero or negative decimals
    // round to whole numbers.
    static float RoundTo(float value, int decimals) {
        long long m = 1;
        for (int i = 0; i < decimals; ++i) m *= 10;
        return static_cast<float>(std::nearbyint(static_cast<double>(value) * static_cast<double>(m)) /
                                  static_cast<double>(m));
    }
};

} // namespace ZelmLib

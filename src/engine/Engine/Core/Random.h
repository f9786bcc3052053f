#pragma once
#include "Engine/Core/Vec2.h"
#include <cstdint>

namespace Engine {

/// Seeded random source. Game code uses this, never a global generator, so runs replay the same.
/// The generator (xoshiro128**) and the mapping to ranges are our own, so results match on every platform.
class Random {
public:
    static void SetSeed(uint32_t seed);
    static uint32_t Seed();
    /// Uniform in [0, 1].
    static float Value();
    /// Float range, both ends inclusive.
    static float Range(float minInclusive, float maxInclusive);
    /// Int range, top exclusive; returns min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    static Vec2 InsideUnitCircle();
    static uint32_t NextUInt();
};

} // namespace Engine

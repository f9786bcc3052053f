/*
 * Keeps one program-wide xoshiro128** state and turns its 32-bit output into floats, ranges and
 * points in a circle. SetSeed fills the state and NextUInt advances it. The other draws all go
 * through NextUInt, so one draw more or less shifts every later result.
 */
#include "Engine/Core/Random.h"
#include <cmath>

namespace Engine {

namespace {
struct RandomState {
    uint32_t seed = 12345;
    uint32_t s[4] = {};
};
RandomState& St() {
    static RandomState r = [] {
        RandomState x;
        return x;
    }();
    return r;
}
uint32_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
struct Init {
    Init() { Random::SetSeed(12345); }
} g_init;
} // namespace

void Random::SetSeed(uint32_t seed) {
    auto& r = St();
    r.seed = seed;
    uint64_t x = seed;
    for (auto& v : r.s) v = SplitMix(x);
    // An all-zero state would yield zero for ever, so one word is forced to 1.
    if ((r.s[0] | r.s[1] | r.s[2] | r.s[3]) == 0) r.s[0] = 1;
}

uint32_t Random::Seed() { return St().seed; }

uint32_t Random::NextUInt() {
    auto& st = St();
    uint32_t* s = st.s;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

// The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets 1.0 itself come out.
float Random::Value() { return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    uint32_t span = static_cast<uint32_t>(b - a);
    return a + static_cast<int>(NextUInt() % span);
}

Vec2 Random::InsideUnitCircle() {
    float ang = Value() * 6.2831853f;
    // The square root evens out the area: a draw of 0.25 gives radius 0.5, which encloses a
    // quarter of the circle.
    float r = std::sqrt(Value());
    return {std::cos(ang) * r, std::sin(ang) * r};
}

} // namespace Engine

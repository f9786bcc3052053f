#pragma once
#include "Engine/Core/Random.h"

namespace ZelmLib {

/// Coin flips from the game's seeded random source.
class PrimitiveExtensions {
public:
    static int RandomSign() { return RandomBool() ? 1 : -1; }
    static bool RandomBool() { return Engine::Random::Value() > 0.5f; }
    /// The argument is not read: a fresh coin flip.
    static bool Randomize(bool) { return RandomBool(); }
    static int RandomizeSign(int value) { return value * RandomSign(); }
    static float RandomizeSign(float value) { return value * static_cast<float>(RandomSign()); }
};

} // namespace ZelmLib

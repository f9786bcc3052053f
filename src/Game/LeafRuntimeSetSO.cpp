/*
 * Holds the leaf set's rounding and its removal, where a retired leaf leaves a null slot so the
 * others keep their positions.
 */
#include "Game/LeafRuntimeSetSO.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <algorithm>
#include <cmath>

int LeafRuntimeSetSO::RoundHalfToEven(double v) {
    double f = std::floor(v);
    double frac = v - f;
    if (frac > 0.5) return static_cast<int>(f) + 1;
    if (frac < 0.5) return static_cast<int>(f);
    int i = static_cast<int>(f);
    // 2.5 gives 2 and 3.5 gives 4.
    return (i % 2 == 0) ? i : i + 1;
}

void LeafRuntimeSetSO::Retire(Leaf* leaf) {
    auto it = std::find(items_.begin(), items_.end(), leaf);
    if (leaf && it != items_.end()) *it = nullptr;
}

KELO_REGISTER_TYPE(LeafRuntimeSetSO);

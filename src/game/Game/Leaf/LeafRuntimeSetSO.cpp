/*
 * Retires a leaf by nulling its first matching entry; null or unlisted leaves change nothing.
 */
#include "Game/Leaf/LeafRuntimeSetSO.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <algorithm>

void LeafRuntimeSetSO::Retire(Leaf* leaf) {
    auto it = std::find(items_.begin(), items_.end(), leaf);
    if (leaf && it != items_.end()) *it = nullptr;
}

KELO_REGISTER_TYPE(LeafRuntimeSetSO);

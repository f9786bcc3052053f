#pragma once
#include "Engine/Core/Mathf.h"
#include "ZelmLib/SORuntimeSets/RuntimeSetSO.h"

class Leaf;

/// The level's leaves. Leaves enrol on creation and stay listed for the whole level, caught and
/// destroyed ones included, so the count is the level's total. A destroyed leaf's entry reads as null.
class LeafRuntimeSetSO : public ZelmLib::SORuntimeSets::RuntimeSetSO<Leaf> {
public:
    static constexpr float CollectToUnlockRatio = 0.75f;
    /// Count × 0.75 rounded to the nearest integer, halves to the even neighbour.
    int CollectToUnlock() const {
        return Engine::Mathf::RoundToInt(static_cast<float>(Count()) * CollectToUnlockRatio);
    }
    /// A destroyed leaf keeps its place in the count, but not its address: a leaf made later at
    /// the same address must still be enrolled.
    void Retire(Leaf* leaf);
};

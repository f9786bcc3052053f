#pragma once
#include "Engine/Core/Random.h"
#include "Engine/Reflection/Archive.h"
#include <vector>

namespace ZelmLib {

/// Alternatives of which a random one is picked, by default never the same one twice in a row.
template <class T> class VariationSet {
public:
    virtual ~VariationSet() = default;
    std::vector<T> items;
    int index = 0;
    int lastIndex = -1;

    int Count() const { return static_cast<int>(items.size()); }
    int RandomIndex() const { return Engine::Random::Range(0, Count()); }
    T Random(bool excludeLastPick = true) {
        if (items.empty()) return T{};
        int n = Count();
        if (excludeLastPick && n > 1 && lastIndex >= 0 && lastIndex < n) {
            // Draw among the other items.
            index = Engine::Random::Range(0, n - 1);
            if (index >= lastIndex) ++index;
        } else {
            index = RandomIndex();
        }
        lastIndex = index;
        return items[static_cast<size_t>(index)];
    }
    void Reflect(Engine::Archive& ar) { ar("items", items); }
};

template <class T> bool IsNullOrEmpty(const VariationSet<T>* set) { return !set || set->items.empty(); }

} // namespace ZelmLib

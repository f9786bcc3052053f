#pragma once
#include "Engine/Core/Random.h"
#include <algorithm>
#include <array>
#include <vector>

namespace ZelmLib {

/// Random picks and shuffles over lists and arrays. Picks use the game's seeded random source.
class CollectionExtensions {
public:
    template <class T> static bool IsNullOrEmpty(const std::vector<T>* list) { return !list || list->empty(); }
    template <class T, size_t N> static bool IsNullOrEmpty(const std::array<T, N>* array) { return !array || N == 0; }

    /// An element at a uniform random index; the empty value for a missing or empty collection.
    template <class T> static T Random(const std::vector<T>* list) {
        if (IsNullOrEmpty(list)) return T{};
        return (*list)[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list->size())))];
    }
    template <class T, size_t N> static T Random(const std::array<T, N>* array) {
        if (IsNullOrEmpty(array)) return T{};
        return (*array)[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(N)))];
    }
    /// A random element, removed from the list (its first equal entry).
    template <class T> static T RandomRemove(std::vector<T>* list) {
        if (IsNullOrEmpty(list)) return T{};
        T item = Random(list);
        list->erase(std::find(list->begin(), list->end(), item));
        return item;
    }
    /// Fisher–Yates in place, drawing from the game's seeded random source so a run with a given
    /// seed shuffles the same way every time.
    template <class T> static void Shuffle(std::vector<T>& list) {
        size_t n = list.size();
        while (n > 1) {
            size_t k = static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(n)));
            --n;
            std::swap(list[k], list[n]);
        }
    }
};

} // namespace ZelmLib

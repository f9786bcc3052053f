#pragma once
#include "Engine/Assets/DataAsset.h"
#include <algorithm>
#include <stdexcept>
#include <typeindex>
#include <vector>

namespace ZelmLib::SORuntimeSets {

/// Live objects that enrol themselves while enabled. Starts empty whenever the asset is loaded.
template <class T> class RuntimeSetSO : public Engine::DataAsset {
public:
    const std::vector<T*>& Items() const { return items_; }
    /// False and no change when the item is already present.
    bool Add(T* itemToAdd) {
        if (std::find(items_.begin(), items_.end(), itemToAdd) != items_.end()) return false;
        items_.push_back(itemToAdd);
        return true;
    }
    bool Remove(T* itemToRemove) {
        auto it = std::find(items_.begin(), items_.end(), itemToRemove);
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }
    void Clear() { items_.clear(); }
    std::type_index RuntimeSetType() const { return typeid(T); }
    /// Throws std::out_of_range outside 0..Count-1.
    T* GetItem(int index) const {
        if (index < 0 || index >= Count()) throw std::out_of_range("RuntimeSetSO.GetItem: index out of range");
        return items_[static_cast<size_t>(index)];
    }
    int Count() const { return static_cast<int>(items_.size()); }

protected:
    std::vector<T*> items_;
};

} // namespace ZelmLib::SORuntimeSets

/*
 * Keeps ids in the order they were added and searches them by a linear, case-sensitive scan,
 * logging the outcome of each add and removal.
 */
#include "ZelmLib/Core/IdList.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include <algorithm>

namespace ZelmLib::Core {

// With duplicates disallowed, an id already present leaves the list unchanged.
void IdList::Add(const std::string& id, bool allowMultipleOccurences) {
    if (!allowMultipleOccurences && Contains(id)) {
        Engine::Log::Info(Engine::Format("{0} has already been set as collected in {1}.", id, ToString()));
        return;
    }
    items.push_back(id);
    Engine::Log::Info(id + " collected.");
}

bool IdList::Contains(const std::string& id) const { return std::find(items.begin(), items.end(), id) != items.end(); }

int IdList::CountOccurences(const std::string& id) const {
    return static_cast<int>(std::count(items.begin(), items.end(), id));
}

// Drops just the first occurrence: removing "a" from a, b, a leaves b, a.
void IdList::Remove(const std::string& id) {
    auto it = std::find(items.begin(), items.end(), id);
    if (it == items.end()) {
        Engine::Log::Info(
            Engine::Format("{0} cannot be removed from {1}. No item of such ID present.", id, ToString()));
        return;
    }
    items.erase(it);
}

} // namespace ZelmLib::Core

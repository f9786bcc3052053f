/*
 * Keeps secrets in an ordinary map that disappears with the object.
 */
#include "Engine/Platform/MemorySecureStorage.h"

namespace Engine {

std::optional<std::string> MemorySecureStorage::Get(const std::string& key) {
    auto it = values_.find(key);
    // Only an absent key gives nullopt; a stored empty string is returned.
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemorySecureStorage::Set(const std::string& key, const std::string& value) { values_[key] = value; }

void MemorySecureStorage::Delete(const std::string& key) { values_.erase(key); }

} // namespace Engine

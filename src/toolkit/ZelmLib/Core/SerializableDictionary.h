#pragma once
#include "Engine/Core/Format.h"
#include "Engine/Reflection/Archive.h"
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ZelmLib::Core {

/// A dictionary that serialises as two parallel lists, "keys" and "values". Entries enumerate in
/// the order their keys were first added (stored progress relies on a stable order).
template <class K, class V> class SerializableDictionary {
public:
    // Serialisation mirror; the entries below are the live data.
    std::vector<K> keys;
    std::vector<V> values;

    bool ContainsKey(const K& key) const { return index_.count(key) != 0; }
    /// Adds or overwrites; an overwritten key keeps its place.
    void Set(const K& key, const V& value) {
        auto it = index_.find(key);
        if (it != index_.end()) {
            entries_[it->second].second = value;
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, value);
    }
    /// Adds a new key; a key already present is an error.
    void Add(const K& key, const V& value) {
        if (ContainsKey(key))
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        Engine::TextForm::Of(key));
        Set(key, value);
    }
    bool TryGetValue(const K& key, V& out) const {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        out = entries_[it->second].second;
        return true;
    }
    /// Throws std::out_of_range when the key is absent (a lookup never inserts).
    const V& At(const K& key) const {
        auto it = index_.find(key);
        if (it == index_.end()) throw std::out_of_range("The given key was not present in the dictionary.");
        return entries_[it->second].second;
    }
    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
        Reindex();
        return true;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    size_t Count() const { return entries_.size(); }
    const std::vector<std::pair<K, V>>& Entries() const { return entries_; }

    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        for (auto& [k, v] : entries_) {
            keys.push_back(k);
            values.push_back(v);
        }
    }
    /// Rebuilds the entries from the lists; throws on a length mismatch or a repeated key.
    void OnAfterDeserialize() {
        if (keys.size() != values.size())
            throw std::runtime_error(Engine::Format("There are {0} keys and {1} values after deserialization. Make "
                                                    "sure that both key and value types are serializable.",
                                                    keys.size(), values.size()));
        Clear();
        for (size_t i = 0; i < keys.size(); ++i) Add(keys[i], values[i]);
    }

    void Reflect(Engine::Archive& ar) {
        if (ar.Writing()) OnBeforeSerialize();
        ar("keys", keys);
        ar("values", values);
        if (ar.Reading()) OnAfterDeserialize();
    }

private:
    void Reindex() {
        index_.clear();
        for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
    }
    std::vector<std::pair<K, V>> entries_;
    std::unordered_map<K, size_t> index_;
};

class StringIntSerializableDictionary : public SerializableDictionary<std::string, int> {};

} // namespace ZelmLib::Core

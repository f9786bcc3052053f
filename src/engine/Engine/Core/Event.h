#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// A multicast notification whose listeners are identified by (owner, key), so a listener added
/// twice from separate places still compares equal and can be removed by the same pair.
/// Listeners may add or remove listeners (themselves included) while the event is being raised:
/// removed ones are skipped, added ones wait for the next raise.
template <class... Args> class Event {
public:
    using Fn = std::function<void(Args...)>;

    /// Adds a listener; a second add with the same owner and key replaces nothing and is ignored.
    void AddListener(const void* owner, std::string key, Fn fn) {
        if (Contains(owner, key)) return;
        entries_.push_back(std::make_shared<Entry>(Entry{owner, std::move(key), std::move(fn), true}));
    }
    /// Anonymous listener (cannot be removed individually).
    void AddListener(Fn fn) { entries_.push_back(std::make_shared<Entry>(Entry{nullptr, {}, std::move(fn), true})); }
    void RemoveListener(const void* owner, const std::string& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->owner == owner && (*it)->key == key) {
                (*it)->live = false;
                entries_.erase(it);
                return;
            }
        }
    }
    /// Removes every listener of this owner.
    void RemoveListenersOf(const void* owner) {
        for (auto& e : entries_)
            if (e->owner == owner) e->live = false;
        std::erase_if(entries_, [owner](const std::shared_ptr<Entry>& e) { return e->owner == owner; });
    }
    void Clear() {
        for (auto& e : entries_) e->live = false;
        entries_.clear();
    }
    bool Contains(const void* owner, const std::string& key) const {
        for (auto& e : entries_)
            if (e->owner == owner && e->key == key) return true;
        return false;
    }
    size_t Count() const { return entries_.size(); }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (e->live && e->fn) e->fn(args...);
    }

private:
    struct Entry {
        const void* owner;
        std::string key;
        Fn fn;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

} // namespace Engine

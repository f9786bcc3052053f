/*
 * Delivers one raise to two lists in turn. Entries are held by shared pointer, so the copy a raise
 * walks and the member list see the same live flag. Unregistering clears that flag before erasing
 * the entry, which is how a running raise learns of the removal. A code callback that throws is
 * logged and the remaining ones still run.
 */
#include "ZelmLib/Core/EventSO.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "ZelmLib/Core/EventSOListener.h"

KELO_REGISTER_TYPE_AS(ZelmLib::Core::EventSO, "EventSO").Op("Raise", &ZelmLib::Core::EventSO::Raise);

namespace ZelmLib::Core {

void EventSO::Raise() {
    if (logWhenRaised) Engine::Log::Info(Name() + " EventSO raised.");
    // Walk copies of the lists taken now: entries removed during the raise are skipped, entries
    // added during it wait for the next raise, and nothing is served twice.
    auto listeners = listeners_;
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        auto& e = **it;
        if (!e.live) continue;
        EventSOListener* l = e.listener.Get();
        if (!l) continue;
        Engine::World::SafeCall(l, "OnEventRaised", [l] { l->OnEventRaised(); });
    }
    // This copy is taken after the listeners have run, so an action that a listener adds during
    // the raise is still served by it.
    auto actions = actions_;
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        auto& e = **it;
        // Calling an empty std::function would throw, so such an entry is skipped.
        if (!e.live || !e.fn) continue;
        try {
            e.fn();
        } catch (const std::exception& ex) {
            Engine::Log::Error(Name() + " EventSO: a callback failed: " + ex.what());
        } catch (...) {
            Engine::Log::Error(Name() + " EventSO: a callback failed");
        }
    }
}

void EventSO::RegisterListener(EventSOListener* listener) {
    if (!listener) return;
    listeners_.push_back(
        std::make_shared<ListenerEntry>(ListenerEntry{Engine::Handle<EventSOListener>(listener), listener}));
}

// Compares the raw pointer without dereferencing it, so a match does not depend on the handle
// still resolving. One call removes one entry, the oldest: a listener registered twice needs two
// calls.
void EventSO::UnregisterListener(EventSOListener* listener) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if ((*it)->raw == listener) {
            (*it)->live = false;
            listeners_.erase(it);
            return;
        }
    }
}

void EventSO::RegisterAction(const void* owner, std::string key, std::function<void()> action) {
    actions_.push_back(std::make_shared<ActionEntry>(ActionEntry{owner, std::move(key), std::move(action)}));
}

// Owner and key must both match; the oldest such entry goes, and an unknown pair is ignored.
void EventSO::UnregisterAction(const void* owner, const std::string& key) {
    for (auto it = actions_.begin(); it != actions_.end(); ++it) {
        if ((*it)->owner == owner && (*it)->key == key) {
            (*it)->live = false;
            actions_.erase(it);
            return;
        }
    }
}

} // namespace ZelmLib::Core

#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Log.h"
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orbelin::Events {

/// Mechanics shared by every event hub of the portal client: a component on the framework object,
/// created on first use, holding per event type a list of listeners identified by owner and key.
/// An invocation serves a snapshot of the list in the order the listeners were added.
template <class Derived, class TypeEnum, class Response> class EventHub : public Engine::Behaviour {
public:
    using Listener = std::function<void(const Response&)>;
    struct Entry {
        const void* owner;
        std::string key;
        Listener fn;
    };
    using Event = std::vector<Entry>;

    /// The hub, attached to the framework object on first use; null (with a warning) when there is none.
    static Derived* GetInstance() {
        if (!instance_) {
            Engine::GameObject* host = Derived::FrameworkObject();
            if (!host) {
                Engine::Log::Warning(Derived::HubName() +
                                     ": the Pimlo framework object is missing; the operation is dropped.");
                return nullptr;
            }
            auto* hub = host->GetComponent<Derived>();
            if (!hub) hub = host->AddComponent<Derived>();
            instance_.Reset(hub);
        }
        return instance_.Get();
    }
    static Derived* Instance() { return GetInstance(); }

    /// Adding the same listener twice registers it twice.
    static void AddEventListener(TypeEnum type, const void* owner, std::string key, Listener listener) {
        if (Derived* hub = GetInstance()) hub->dictionary[type].push_back({owner, std::move(key), std::move(listener)});
    }
    /// Removes every registration of that listener.
    static void RemoveEventListener(TypeEnum type, const void* owner, const std::string& key) {
        Derived* hub = instance_.Get();
        if (!hub) return;
        auto it = hub->dictionary.find(type);
        if (it == hub->dictionary.end()) return;
        std::erase_if(it->second, [&](const Entry& e) { return e.owner == owner && e.key == key; });
    }
    static void InvokeEvent(TypeEnum type, const Response& response) {
        Derived* hub = GetInstance();
        if (!hub) return;
        auto it = hub->dictionary.find(type);
        if (it == hub->dictionary.end()) return;
        Event snapshot = it->second;
        for (auto& e : snapshot) {
            if (!e.fn) continue;
            try {
                e.fn(response);
            } catch (const std::exception& ex) {
                Engine::Log::Error(Derived::HubName() + ": a listener failed: " + ex.what());
            } catch (...) {
                Engine::Log::Error(Derived::HubName() + ": a listener failed");
            }
        }
    }
    static int ListenerCount(TypeEnum type) {
        Derived* hub = instance_.Get();
        if (!hub) return 0;
        auto it = hub->dictionary.find(type);
        return it == hub->dictionary.end() ? 0 : static_cast<int>(it->second.size());
    }

    std::map<TypeEnum, Event> dictionary;

private:
    static inline Engine::Handle<Derived> instance_;
};

} // namespace Orbelin::Events

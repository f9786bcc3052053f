/*
 * Pairs string ids with callback lists held as data, so whoever triggers a reaction needs to know
 * only its id.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/CallbackList.h"
#include <string>
#include <vector>

namespace ZelmLib::Core {

/// Authored reactions by name, triggered from animation events or other callback lists.
class EventMediator : public Engine::Behaviour {
public:
    struct MediatorEvent {
        std::string id;
        Engine::CallbackList eventCallbacks;
        void Reflect(Engine::Archive& ar) {
            ar("id", id);
            ar("eventCallbacks", eventCallbacks);
        }
    };
    void Reflect(Engine::Archive& ar) override { ar("events", events); }
    void RaiseMediatorEvent(const std::string& id);
    // The id to raise travels in arg; a name other than "RaiseMediatorEvent" is refused with
    // false.
    bool ReceiveEvent(const std::string& name, const std::string& arg) override;

    // Order matters when ids repeat, since the lookup takes the first match.
    std::vector<MediatorEvent> events;
};

} // namespace ZelmLib::Core

/*
 * Finds an authored entry by its id and runs its callbacks, whether the request comes through the
 * registered op or through ReceiveEvent.
 */
#include "ZelmLib/Core/EventMediator.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(ZelmLib::Core::EventMediator, "EventMediator")
    .Op("RaiseMediatorEvent", &ZelmLib::Core::EventMediator::RaiseMediatorEvent);

namespace ZelmLib::Core {

// The search stops at the first match, so of two entries sharing an id only the earlier one runs.
void EventMediator::RaiseMediatorEvent(const std::string& id) {
    for (auto& e : events) {
        if (e.id == id) {
            e.eventCallbacks.Invoke();
            return;
        }
    }
    Engine::Log::Error(Engine::Format("Event with id {0} not defined on {1}", id, gameObject().Name()));
}

// True means the name was recognised, even if arg matched no entry and an error was logged.
bool EventMediator::ReceiveEvent(const std::string& name, const std::string& arg) {
    if (name != "RaiseMediatorEvent") return false;
    RaiseMediatorEvent(arg);
    return true;
}

} // namespace ZelmLib::Core

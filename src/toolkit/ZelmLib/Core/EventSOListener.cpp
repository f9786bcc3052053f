/*
 * Subscribes to its channel on enable and unsubscribes on disable, passing each raise on to the
 * response list.
 */
#include "ZelmLib/Core/EventSOListener.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(ZelmLib::Core::EventSOListener, "EventSOListener")
    .Op("OnEventRaised", &ZelmLib::Core::EventSOListener::OnEventRaised);

namespace ZelmLib::Core {

void EventSOListener::OnEnable() {
    if (eventDef) eventDef->RegisterListener(this);
}

// Unregisters from the eventDef set now, so changing it while enabled would leave the old
// channel's registration in place.
void EventSOListener::OnDisable() {
    if (eventDef) eventDef->UnregisterListener(this);
}

void EventSOListener::OnEventRaised() { response.Invoke(); }

} // namespace ZelmLib::Core

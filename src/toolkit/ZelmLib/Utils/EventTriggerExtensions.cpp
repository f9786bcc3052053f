/*
 * Picks the callback list that belongs to an event type and subscribes a wrapper there, which
 * hands the listener the trigger's last event whenever the list fires.
 */
#include "ZelmLib/Utils/EventTriggerExtensions.h"

namespace ZelmLib {

void EventTriggerExtensions::AddListener(Engine::PointerEventTrigger* eventTrigger, EventTriggerType eventType,
                                         std::function<void(const Engine::PointerEventData&)> listener) {
    if (!eventTrigger || !listener) return;
    Engine::CallbackList* list = nullptr;
    switch (eventType) {
    case EventTriggerType::PointerDown: list = &eventTrigger->onPointerDown; break;
    case EventTriggerType::PointerUp: list = &eventTrigger->onPointerUp; break;
    case EventTriggerType::PointerClick: list = &eventTrigger->onPointerClick; break;
    case EventTriggerType::PointerEnter: list = &eventTrigger->onPointerEnter; break;
    case EventTriggerType::PointerExit: list = &eventTrigger->onPointerExit; break;
    }
    // The wrapper holds a handle and resolves it on every call, so the listener is skipped once
    // the trigger can no longer be found.
    Engine::Handle<Engine::PointerEventTrigger> trigger(eventTrigger);
    list->AddListener([trigger, listener = std::move(listener)] {
        if (auto* t = trigger.Get()) listener(t->LastEvent());
    });
}

} // namespace ZelmLib

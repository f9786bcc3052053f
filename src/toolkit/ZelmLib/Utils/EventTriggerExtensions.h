#pragma once
#include "Engine/UI/PointerEventTrigger.h"
#include <functional>

namespace ZelmLib {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, PointerEnter, PointerExit };

class EventTriggerExtensions {
public:
    /// Adds a code listener for one pointer event type; it receives the event's pointer data.
    static void AddListener(Engine::PointerEventTrigger* eventTrigger, EventTriggerType eventType,
                            std::function<void(const Engine::PointerEventData&)> listener);
};

} // namespace ZelmLib

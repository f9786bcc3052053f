/*
 * Registers the trigger and archives its five callback lists; the last event's data is run-time
 * state and stays out.
 */
#include "Engine/UI/PointerEventTrigger.h"
#include "Engine/Reflection/TypeRegistry.h"

namespace Engine {

KELO_REGISTER_TYPE(PointerEventTrigger);

void PointerEventTrigger::Reflect(Archive& ar) {
    ar("onPointerDown", onPointerDown);
    ar("onPointerUp", onPointerUp);
    ar("onPointerClick", onPointerClick);
    ar("onPointerEnter", onPointerEnter);
    ar("onPointerExit", onPointerExit);
}

} // namespace Engine

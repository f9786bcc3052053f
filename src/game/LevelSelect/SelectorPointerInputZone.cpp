/*
 * Forwards a click with the zone's configured orientation to the parent pointer input, which
 * decides whether it counts; without a parent the click is dropped.
 */
#include "LevelSelect/SelectorPointerInputZone.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "LevelSelect/SelectorPointerInput.h"

KELO_REGISTER_TYPE(SelectorPointerInputZone);

void SelectorPointerInputZone::Reflect(Engine::Archive& ar) {
    ar("parentPointerInput", parentPointerInput);
    ar("orientation", orientation);
}

void SelectorPointerInputZone::OnPointerClick(const Engine::PointerEventData&) {
    if (parentPointerInput) parentPointerInput->ChildZoneTriggered(orientation);
}

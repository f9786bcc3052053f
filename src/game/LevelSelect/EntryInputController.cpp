/*
 * Turns a pointer press on a station into a confirmed selection, provided that a chain of checks
 * passes. The press must not be over UI, the entry must be selectable, the selector must stand on
 * it, and the selector's controller must be accepting confirmations. The first failed check ends
 * the handling, and SelectorController::SelectionConfirmed is called only at the end.
 */
#include "LevelSelect/EntryInputController.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/PointerEventData.h"
#include "LevelSelect/Entry.h"
#include "LevelSelect/LevelSelect.h"
#include "LevelSelect/Selector.h"
#include "LevelSelect/SelectorController.h"

KELO_REGISTER_TYPE(EntryInputController);

void EntryInputController::Reflect(Engine::Archive& ar) { ar("parentEntry", parentEntry); }

Selector* EntryInputController::GetSelector() const {
    LevelSelect* ls = parentEntry ? parentEntry->GetLevelSelect() : nullptr;
    return ls ? ls->GetSelector() : nullptr;
}

void EntryInputController::OnPointerDown(const Engine::PointerEventData& e) {
    Engine::EventSystem* events = Engine::EventSystem::Current();
    // Either source is enough: the flag carried by the event, or the current event system asked
    // about this pointer. Without an event system the flag alone decides.
    Pressed(e.overUI || (events && events->IsPointerOverUI(e.pointerId)));
}

void EntryInputController::Pressed(bool overUI) {
    if (overUI) {
        Engine::Log::Info("Click over UI, discarding navigation click event.");
        return;
    }
    Entry* entry = parentEntry.Get();
    if (!entry) return;
    const std::string& name = gameObject().Name();
    if (!entry->IsSelectable()) {
        Engine::Log::Info(name + " is not selectable. Action denied.");
        return;
    }
    Selector* selector = GetSelector();
    // A press on another entry does not move the selector.
    if (!selector || selector->CurrentIndex != entry->Index()) return;
    // Standing on the right entry is not enough; the controller can still refuse.
    SelectorController* controller = selector->Controller();
    if (!controller || !controller->ConfirmationNowAccepted()) {
        Engine::Log::Info(name + " clicked, but input not accepted at the moment. Action denied.");
        return;
    }
    Engine::Log::Info(name + " selection confirmed.");
    controller->SelectionConfirmed();
}

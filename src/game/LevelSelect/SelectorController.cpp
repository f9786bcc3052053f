/*
 * Turns a two-axis input value into either a step along the row or a confirmation of the current
 * entry. OnMovementValue picks the dominant axis and asks the matching gate, then the step or
 * confirmation looks up the entry through the selector, its LevelSelect and the Stations row. A
 * valid step updates CurrentIndex and starts the walk; a valid confirmation is passed to the
 * Selector.
 */
#include "LevelSelect/SelectorController.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "LevelSelect/Entry.h"
#include "LevelSelect/LevelSelect.h"
#include "LevelSelect/Selector.h"
#include "LevelSelect/SelectorMovement.h"
#include "LevelSelect/Stations.h"
#include <cmath>

KELO_REGISTER_TYPE(SelectorController).Op("SelectionConfirmed", &SelectorController::SelectionConfirmed);

void SelectorController::Reflect(Engine::Archive& ar) { ar("selector", selector); }

void SelectorController::OnCreate() {
    playerControls = std::make_unique<Input::PlayerControls>();
    playerControls->LevelSelection().SetCallbacks(this);
}

void SelectorController::OnEnable() {
    if (playerControls) playerControls->Enable();
}

void SelectorController::OnDisable() {
    if (playerControls) playerControls->Disable();
}

bool SelectorController::ConfirmationNowAccepted() const {
    Selector* s = selector.Get();
    return s && !s->InitialInputDelayed && !s->IsMoving && !s->LevelSelectionConfirmed;
}

// IsMoving is not tested here, unlike for confirmation, so a press during a walk gets through and
// MoveTo turns it into a sprint.
bool SelectorController::MovementNowAccepted() const {
    Selector* s = selector.Get();
    return s && !s->InitialInputDelayed && !s->LevelSelectionConfirmed;
}

void SelectorController::OnMovement(const Input::PlayerControls::CallbackContext& context) {
    OnMovementValue(context.ReadVector2());
}

void SelectorController::OnMovementValue(Engine::Vec2 value) {
    ControlVector = value;
    const float ax = std::fabs(value.x), ay = std::fabs(value.y);
    // The larger axis wins: (-0.8, 0.3) steps by -1, and (0.2, 0.9) confirms.
    if (ay > ax && value.y > 0) {
        if (ConfirmationNowAccepted()) SelectionConfirmed();
    } else if (ax > ay) {
        if (MovementNowAccepted()) SelectionChangeAttempt(value.x > 0 ? 1 : -1);
    }
    // Down, exact diagonals and the released stick do nothing.
}

void SelectorController::SelectionChangeAttempt(int direction) {
    Selector* s = selector.Get();
    LevelSelect* ls = s ? s->GetLevelSelect() : nullptr;
    Stations* row = ls ? ls->GetStations() : nullptr;
    // GetEntryByIndex returns null past either end, so a step left from index 0 asks for -1 and is
    // rejected by the overload without changing CurrentIndex.
    SelectionChangeAttempt(row && s ? row->GetEntryByIndex(s->CurrentIndex + direction) : nullptr);
}

void SelectorController::SelectionChangeAttempt(Entry* newEntry) {
    Selector* s = selector.Get();
    if (!s || !newEntry || !newEntry->IsSelectable()) {
        Engine::Log::Info("SelectionChangeAttempt is invalid.");
        return;
    }
    // The target first: a second press walks on from it, not from where Kelo stands.
    s->CurrentIndex = newEntry->Index();
    if (s->Movement()) s->Movement()->MoveTo(newEntry->HorizontalPosition());
}

void SelectorController::SelectionConfirmed() {
    Selector* s = selector.Get();
    LevelSelect* ls = s ? s->GetLevelSelect() : nullptr;
    Stations* row = ls ? ls->GetStations() : nullptr;
    // A non-null row implies a non-null s, so the dereference needs no further test.
    Entry* entry = row ? row->GetEntryByIndex(s->CurrentIndex) : nullptr;
    if (!entry || !entry->IsEnterable()) {
        Engine::Log::Info("SelectionConfirmed call is invalid - Entry selectable but not enterable yet.");
        return;
    }
    s->SelectionConfirmed(entry);
}

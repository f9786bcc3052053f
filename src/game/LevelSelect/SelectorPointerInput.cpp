/*
 * Passes a tap from a zone to the controller as a step, under the same gate as directional input,
 * so a tap during a walk also counts.
 */
#include "LevelSelect/SelectorPointerInput.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "LevelSelect/SelectorController.h"

KELO_REGISTER_TYPE(SelectorPointerInput);

void SelectorPointerInput::Reflect(Engine::Archive& ar) { ar("parentSelectorController", parentSelectorController); }

void SelectorPointerInput::ChildZoneTriggered(ZelmLib::Motion::Orientation orientation) {
    SelectorController* c = parentSelectorController.Get();
    if (!c || !c->MovementNowAccepted()) return;
    const bool left = orientation == ZelmLib::Motion::Orientation::Left;
    Engine::Log::Info(Engine::Format("SelectorPointerInput.ChildZoneTriggered({0})", left ? "Left" : "Right"));
    // The enumerator's numeric value is the index step, so renumbering Orientation would change
    // where a tap leads.
    c->SelectionChangeAttempt(static_cast<int>(orientation));
}

/*
 * Schedules the forward arrow when a move completes on entry 0 while a new level is being opened,
 * unless shownAlready is set.
 */
#include "LevelSelect/SelectorForwardArrow.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "LevelSelect/LevelSelect.h"
#include "LevelSelect/Selector.h"

KELO_REGISTER_TYPE(SelectorForwardArrow)
    .Op("Show", &SelectorForwardArrow::Show)
    .Op("Hide", &SelectorForwardArrow::Hide);

void SelectorForwardArrow::Reflect(Engine::Archive& ar) {
    SelectorArrowBase::Reflect(ar);
    ar("shownAlready", shownAlready);
}

void SelectorForwardArrow::OnMoveCompleted() {
    Selector* s = parentSelector.Get();
    LevelSelect* ls = s ? s->GetLevelSelect() : nullptr;
    if (!s || !ls || s->CurrentIndex != 0 || !ls->OpeningNewLevel() || shownAlready) return;
    ShowDelayed(arrowDelay);
    // Set as the wait starts, so a move that cancels the wait still uses up the showing.
    shownAlready = true;
}

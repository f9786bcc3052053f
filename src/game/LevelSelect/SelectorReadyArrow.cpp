/*
 * Schedules the ready arrow when a move completes on an enterable entry, as long as the initial
 * input delay is over.
 */
#include "LevelSelect/SelectorReadyArrow.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "LevelSelect/Entry.h"
#include "LevelSelect/LevelSelect.h"
#include "LevelSelect/Selector.h"
#include "LevelSelect/Stations.h"

KELO_REGISTER_TYPE(SelectorReadyArrow).Op("Show", &SelectorReadyArrow::Show).Op("Hide", &SelectorReadyArrow::Hide);

void SelectorReadyArrow::OnMoveCompleted() {
    Selector* s = parentSelector.Get();
    LevelSelect* ls = s ? s->GetLevelSelect() : nullptr;
    Stations* row = ls ? ls->GetStations() : nullptr;
    // row is non-null only if s is, so CurrentIndex can be read here.
    Entry* entry = row ? row->GetEntryByIndex(s->CurrentIndex) : nullptr;
    if (s && !s->InitialInputDelayed && entry && entry->IsEnterable()) ShowDelayed(arrowDelay);
}

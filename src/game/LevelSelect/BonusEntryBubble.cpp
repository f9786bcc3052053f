/*
 * Writes the number of missing gold leaves into the bubble, or hides the bubble when none is
 * missing.
 */
#include "LevelSelect/BonusEntryBubble.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "LevelSelect/BonusEntry.h"
#include <string>

KELO_REGISTER_TYPE(BonusEntryBubble)
    .Op("UpdateState", &BonusEntryBubble::UpdateState)
    .Op("Hide", &BonusEntryBubble::Hide);

void BonusEntryBubble::Reflect(Engine::Archive& ar) {
    ar("parentEntry", parentEntry);
    ar("visual", visual);
    ar("canvas", canvas);
    ar("label", label);
}

// A bubble without a parentEntry counts as 0 and is hidden.
void BonusEntryBubble::UpdateState() {
    int remaining = parentEntry ? parentEntry->RemainingGoldLeavesToEnter() : 0;
    if (remaining <= 0)
        Hide();
    else
        UpdateLabelValue(remaining);
}

void BonusEntryBubble::UpdateLabelValue(int remaining) {
    if (label) label->SetText(std::to_string(remaining));
}

// Nothing in this class switches the two objects back on, so a later UpdateState with leaves
// missing changes only the label's text.
void BonusEntryBubble::Hide() {
    if (visual) visual->SetActive(false);
    if (canvas) canvas->SetActive(false);
}

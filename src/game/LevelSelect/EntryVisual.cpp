/*
 * Swaps in the last level's sprite on request and passes named triggers to the animator. An unset
 * handle or sprite turns the call into a no-op.
 */
#include "LevelSelect/EntryVisual.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(EntryVisual)
    .Op("TriggerCharacterRelease", &EntryVisual::TriggerCharacterRelease)
    .Op("TriggerCharacterLeave", &EntryVisual::TriggerCharacterLeave)
    .Op("TriggerEntryIntroduction", &EntryVisual::TriggerEntryIntroduction);

void EntryVisual::Reflect(Engine::Archive& ar) {
    ar("spriteRenderer", spriteRenderer);
    ar("animator", animator);
    ar("releaseAnimTrigger", releaseAnimTrigger);
    ar("leaveAnimTrigger", leaveAnimTrigger);
    ar("introduceAnimTrigger", introduceAnimTrigger);
    ar("lastLevelSprite", lastLevelSprite);
}

void EntryVisual::SetLastLevelOverrides() {
    if (spriteRenderer && lastLevelSprite) spriteRenderer->SetSprite(lastLevelSprite.Get());
}

// The three public trigger methods all go through here, so the animator is checked in one place.
void EntryVisual::Trigger(const std::string& name) {
    if (animator) animator->SetTrigger(name);
}

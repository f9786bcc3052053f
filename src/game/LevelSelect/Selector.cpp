/*
 * Holds the selector's position in the row and the flags that tell other code when it is busy.
 * Introduce places it on an entry and starts two independent sequences, one that ends the input
 * hold and one that plays the release and ends in IntroductionCompleted. IsMoving follows the move
 * events, and the introduction ends by raising the same completion event as a move.
 * SelectionConfirmed marks the choice as made and announces it to LevelSelect.
 */
#include "LevelSelect/Selector.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "LevelSelect/Entry.h"
#include "LevelSelect/EntryVisual.h"
#include "LevelSelect/LevelSelect.h"
#include "LevelSelect/SelectorController.h"
#include "LevelSelect/SelectorMovement.h"
#include "LevelSelect/SelectorVisual.h"
#include "ZelmLib/CommonSound/CommonSound.h"

KELO_REGISTER_TYPE(Selector).Op("IntroductionCompleted", &Selector::IntroductionCompleted);

using ZelmLib::CommonSound::CommonSound;

void Selector::Reflect(Engine::Archive& ar) {
    ar("levelSelect", levelSelect);
    ar("visual", visual);
    ar("movement", movement);
    ar("controller", controller);
    ar("selectorMoveInitiated", selectorMoveInitiated);
    ar("selectorMoveCompleted", selectorMoveCompleted);
    ar("levelSelectionConfirmed", levelSelectionConfirmed);
    ar("inputDelayWhenOpeningNextLevel", inputDelayWhenOpeningNextLevel);
    ar("inputDelayOnRelease", inputDelayOnRelease);
    ar("introduceAudioDelay", introduceAudioDelay);
}

void Selector::OnCreate() {
    // Counts as moving until the introduction ends: nothing can be confirmed and back is refused.
    InitialInputDelayed = true;
    IsMoving = true;
}

void Selector::OnEnable() {
    // The selector listens to the events it shares with other components, so IsMoving changes
    // whoever raises them.
    if (selectorMoveInitiated)
        selectorMoveInitiated->RegisterAction(this, "Selector.OnMoveInitiated", [this] { IsMoving = true; });
    if (selectorMoveCompleted)
        selectorMoveCompleted->RegisterAction(this, "Selector.OnMoveCompleted", [this] { IsMoving = false; });
}

void Selector::OnDisable() {
    if (selectorMoveInitiated) selectorMoveInitiated->UnregisterAction(this, "Selector.OnMoveInitiated");
    if (selectorMoveCompleted) selectorMoveCompleted->UnregisterAction(this, "Selector.OnMoveCompleted");
}

// Without an entry nothing starts, and both flags set in OnCreate stay true.
void Selector::Introduce(Entry* entry, float preDelay, bool openingNewLevel) {
    if (!entry) return;
    // Set first, so that camera moves and press checks that read the index refer to this entry.
    CurrentIndex = entry->Index();
    if (movement) movement->WarpTo(entry->HorizontalPosition());
    if (visual) visual->GetReadyForEntryRelease();
    if (entry->Visual()) entry->Visual()->TriggerCharacterRelease();
    // The two sequences run side by side and clear different flags: this one ends
    // InitialInputDelayed, the other leads to IsMoving becoming false. Either may finish first.
    StartSequence(InputHold(openingNewLevel ? inputDelayWhenOpeningNextLevel : inputDelayOnRelease));
    StartSequence(Introduction(preDelay));
}

Engine::Sequence Selector::InputHold(float delay) {
    co_await Engine::WaitSeconds{delay};
    InitialInputDelayed = false;
}

Engine::Sequence Selector::Introduction(float preDelay) {
    co_await Engine::WaitSeconds{preDelay};
    // Started but not awaited, so the release begins at once and the sound follows
    // introduceAudioDelay seconds later, at preDelay + introduceAudioDelay after Introduce.
    StartSequence(ReleaseSound());
    if (visual) {
        // The visual calls back when its release is done, which may be after this selector is
        // gone; the handle then yields null and the call is skipped.
        Engine::Handle<Selector> self(this);
        visual->Release([self] {
            if (Selector* s = self.Get()) s->IntroductionCompleted();
        });
    } else {
        // With no visual there is no callback to wait for, so the introduction is completed here;
        // otherwise IsMoving would stay true.
        IntroductionCompleted();
    }
}

Engine::Sequence Selector::ReleaseSound() {
    co_await Engine::WaitSeconds{introduceAudioDelay};
    SoundDatabaseSO* db = levelSelect ? levelSelect->GetSoundDatabase() : nullptr;
    if (db) CommonSound::PlayFX(db->selectorReleased.Get());
}

void Selector::IntroductionCompleted() {
    SoundDatabaseSO* db = levelSelect ? levelSelect->GetSoundDatabase() : nullptr;
    if (db) CommonSound::PlayFX(db->playerStomp.Get());
    // Raising the event reaches the listener from OnEnable, which clears IsMoving, and informs
    // other listeners too. Without the event asset the flag is cleared directly.
    if (selectorMoveCompleted)
        selectorMoveCompleted->Raise();
    else
        IsMoving = false;
}

void Selector::SelectionConfirmed(Entry* entry) {
    // Set before the event goes out, so a listener that checks the flag already sees the selection
    // as made. LevelSelect refuses the back button while it is true.
    LevelSelectionConfirmed = true;
    if (levelSelectionConfirmed) levelSelectionConfirmed->Raise();
    SoundDatabaseSO* db = levelSelect ? levelSelect->GetSoundDatabase() : nullptr;
    if (db) CommonSound::PlayFX(db->selectorLeaving.Get());
    if (entry && entry->Visual()) entry->Visual()->TriggerCharacterLeave();
}

/*
 * Works out from the level states whether the bonus station is absent, locked or open. Two
 * conditions are kept apart: it is revealed once its own level is no longer Pending, and it opens
 * once no gold leaf is missing.
 */
#include "LevelSelect/BonusEntry.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "LevelSelect/EntryVisual.h"
#include "LevelSelect/LevelSelect.h"

KELO_REGISTER_TYPE(BonusEntry);

// Counts down from the full walkthrough: 12 items with 9 Completed leave 3. An item without a
// levelDef stays in the count. Without a config the result is 0.
int BonusEntry::RemainingGoldLeavesToEnter() const {
    LevelSelect* ls = GetLevelSelect();
    GameConfigSO* config = ls ? ls->GetGameConfig() : nullptr;
    if (!config) return 0;
    int remaining = static_cast<int>(config->walkthrough.size());
    for (const auto& item : config->walkthrough)
        if (item.levelDef && item.levelDef->GetState() == LevelSO::State::Completed) --remaining;
    return remaining;
}

bool BonusEntry::IsRevealed() const { return levelDef_ && levelDef_->GetState() != LevelSO::State::Pending; }

bool BonusEntry::IsJustRevealed() const {
    LevelSelect* ls = GetLevelSelect();
    return ls && levelDef_ && ls->LevelMadeAccessible() == levelDef_;
}

// Needs a state change in the level just played, so replaying a level that was already Completed
// gives false. The bonus level is ruled out because it is not one of the leaves.
bool BonusEntry::LastRemainingGoldLeafJustCollected() const {
    LevelSelect* ls = GetLevelSelect();
    if (!ls || RemainingGoldLeavesToEnter() > 0 || ls->LastLoadedLevelWasBonusLevel()) return false;
    LevelSO* last = ls->LastLoadedLevel();
    return last && ls->LastLoadedLevelStateChanged() && last->GetState() == LevelSO::State::Completed;
}

bool BonusEntry::IsJustOpened() const { return IsRevealed() && LastRemainingGoldLeafJustCollected(); }

bool BonusEntry::IsSelectable() const {
    return IsRevealed() && state_ != LevelSO::State::Pending && RemainingGoldLeavesToEnter() <= 0;
}

void BonusEntry::Initialize(int index, LevelSO* levelDef, LevelSO::State originalState, Stations* stations) {
    // The base call comes first: it sets levelDef_ and stations_, which the checks below read.
    Entry::Initialize(index, levelDef, originalState, stations);
    if (!IsRevealed())
        gameObject().SetActive(false); // gone from the map, still the row's last element
    else if (IsJustRevealed() && visual)
        visual->TriggerEntryIntroduction();
}

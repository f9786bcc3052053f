#pragma once
#include "LevelSelect/Entry.h"

/// The last station: leads to the bonus level, locked until every walkthrough level is Completed.
class BonusEntry : public Entry {
public:
    void Initialize(int index, LevelSO* levelDef, LevelSO::State originalState, Stations* stations) override;
    bool IsJustOpened() const override;
    bool IsSelectable() const override;
    bool IsEnterable() const override { return IsSelectable(); }

    bool IsRevealed() const;
    bool IsJustRevealed() const;
    /// Walkthrough levels not yet Completed (each Completed one is a gold leaf).
    int RemainingGoldLeavesToEnter() const;
    bool LastRemainingGoldLeafJustCollected() const;
};

#pragma once
#include "LevelSelect/SelectorArrowBase.h"

/// Shows that the entry Kelo stands on can be entered.
class SelectorReadyArrow : public SelectorArrowBase {
protected:
    void OnMoveCompleted() override;
};

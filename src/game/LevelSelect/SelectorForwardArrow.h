#pragma once
#include "LevelSelect/SelectorArrowBase.h"

/// Points on once per visit: after the introduction on the first entry, when the second level has
/// just been opened.
class SelectorForwardArrow : public SelectorArrowBase {
public:
    void Reflect(Engine::Archive& ar) override;
    bool shownAlready = false;

protected:
    void OnMoveCompleted() override;
};

#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"

/// The string a bauble hangs on: folds up when the ball drops and unrolls when it regrows.
class DecoBombStringVisual : public Engine::Behaviour {
public:
    void OnCreate() override;
    /// Shrinks to nothing in 0.25 s, then the string's object is deactivated.
    void FoldUp();
    /// Active again, back to its length in 0.25 s.
    void Restore();
    float InitialLocalScaleY() const { return initialLocalScaleY; }

private:
    float initialLocalScaleY = 1;
};

/*
 * Holds a leaf's ribbon as a list of segment transforms and a count of how many of them show. The
 * fold calls change the count over time, and the per-frame draw reads it.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/LineRenderer.h"
#include "Engine/Sequences/Sequence.h"
#include <vector>

class Leaf;

/// A ribbon trailing the leaf, drawn through its segment transforms.
class LeafTail : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnFrame() override;

    void Unfold();
    void FoldUp();
    void HideImmediate();
    int VisibleSegments() const { return visibleSegments; }

    Engine::Handle<Leaf> parentLeaf;
    Engine::Handle<Engine::LineRenderer> lineRenderer;
    std::vector<Engine::Handle<Engine::Transform>> segments;
    float resizeDurationPerSegment = 0.075f;

private:
    Engine::Sequence Resize(int target);
    int visibleSegments = 0;
    Engine::WaitSeconds wait_{0.075f};
    // The resize in progress; it has to be stopped before another one starts or the count is
    // reset.
    Engine::SequenceHandle resizing_;
};

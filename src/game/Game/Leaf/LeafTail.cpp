/*
 * Draws a leaf's ribbon from a count of visible segments. Unfold and FoldUp move that count one
 * step at a time through a Resize sequence, and OnFrame redraws the line from whatever the count
 * is at that moment. Every new resize or hide first stops the running one, so two sequences never
 * pull the count in opposite directions.
 */
#include "Game/Leaf/LeafTail.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Leaf/LeafVisual.h"

using namespace Engine;

void LeafTail::Reflect(Archive& ar) {
    ar("parentLeaf", parentLeaf);
    ar("lineRenderer", lineRenderer);
    ar("segments", segments);
    ar("resizeDurationPerSegment", resizeDurationPerSegment);
}

// The wait is built once here, so changing resizeDurationPerSegment afterwards does not alter the
// pace.
void LeafTail::OnCreate() { wait_ = WaitSeconds{resizeDurationPerSegment}; }

void LeafTail::OnFrame() {
    LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    // Each segment supplies three coinciding points: with 2 visible, points 0 to 2 sit on segment
    // 0 and 3 to 5 on segment 1.
    line->SetPositionCount(3 * visibleSegments);
    for (int i = 0; i < visibleSegments && i < static_cast<int>(segments.size()); ++i) {
        Transform* t = segments[static_cast<size_t>(i)].Get();
        Vec3 p = t ? t->Position() : Vec3{};
        for (int k = 0; k < 3; ++k) line->SetPosition(3 * i + k, p);
    }
}

void LeafTail::Unfold() {
    // The ribbon takes the colour the leaf picked (the leaf unfolds its tail right after picking).
    if (lineRenderer && parentLeaf && parentLeaf->Visual())
        lineRenderer->SetColor(parentLeaf->Visual()->AssignedLeafColor().color);
    StopSequence(resizing_);
    visibleSegments = 0;
    resizing_ = StartSequence(Resize(static_cast<int>(segments.size())));
}

void LeafTail::FoldUp() {
    StopSequence(resizing_);
    resizing_ = StartSequence(Resize(0));
}

void LeafTail::HideImmediate() {
    StopSequence(resizing_);
    visibleSegments = 0;
}

// Waits before each step, so unfolding 4 segments at 0.075 s takes about 0.3 s.
Sequence LeafTail::Resize(int target) {
    do {
        co_await wait_;
        if (visibleSegments < target)
            ++visibleSegments;
        else if (visibleSegments > target)
            --visibleSegments;
    } while (visibleSegments != target);
}

KELO_REGISTER_TYPE(LeafTail)
    .Op("Unfold", &LeafTail::Unfold)
    .Op("FoldUp", &LeafTail::FoldUp)
    .Op("HideImmediate", &LeafTail::HideImmediate);

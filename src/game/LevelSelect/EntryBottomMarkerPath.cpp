/*
 * Draws the path by setting the width of a sprite, either in full or growing over time. Hide, Show
 * and Introduce first stop a running introduction, so that it cannot alter the sprite after a
 * newer call. Initialize has to come before them, as the full length depends on the spacing.
 */
#include "LevelSelect/EntryBottomMarkerPath.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(EntryBottomMarkerPath)
    .Op("Hide", &EntryBottomMarkerPath::Hide)
    .Op("Show", &EntryBottomMarkerPath::Show);

EntryBottomMarkerPath::EntryBottomMarkerPath() : progression(Engine::AnimationCurve::EaseInOut(0, 0, 1, 1)) {}

void EntryBottomMarkerPath::Reflect(Engine::Archive& ar) {
    ar("spriteRenderer", spriteRenderer);
    ar("preDelay", preDelay);
    ar("duration", duration);
    ar("progression", progression);
    ar("spacingSubtrahend", spacingSubtrahend);
}

// With a spacing of 5 and the default spacingSubtrahend of 1.68, the path starts at x = -4.16 and
// is 3.32 long. It ends at -0.84, which leaves 0.84 free at each disc.
void EntryBottomMarkerPath::Initialize(float spacing) {
    levelEntrySpacing = spacing;
    // Starts half the room to the right of the previous disc.
    transform().SetLocalPosition({-(spacing - 0.5f * spacingSubtrahend), 0, 0});
}

void EntryBottomMarkerPath::SetRendererLength(float p) {
    if (!spriteRenderer) return;
    Engine::Vec2 size = spriteRenderer->Size();
    size.x = FullLength() * p;
    spriteRenderer->SetSize(size);
}

void EntryBottomMarkerPath::Hide() {
    StopSequence(introduce_);
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
}

void EntryBottomMarkerPath::Show() {
    StopSequence(introduce_);
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
    SetRendererLength(1);
}

// The sequence holds only a pointer to the callback, so the callback lives in a member that
// outlasts this call. The old sequence is stopped before the member is overwritten; its own
// callback is then not called.
void EntryBottomMarkerPath::Introduce(std::function<void()> onComplete) {
    StopSequence(introduce_);
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
    onComplete_ = std::move(onComplete);
    introduce_ = StartSequence(IntroduceSequence(&onComplete_));
}

Engine::Sequence EntryBottomMarkerPath::IntroduceSequence(std::function<void()>* onComplete) {
    co_await Engine::WaitSeconds{preDelay};
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
    // A zero duration draws the whole path at once.
    for (float t = 0; t < duration; t += Engine::Time::DeltaTime()) {
        // The division is sound because the loop body runs only when duration is above 0.
        SetRendererLength(progression.Evaluate(t / duration));
        co_await Engine::NextFrame{};
    }
    // The loop seldom ends exactly on duration: with 1 s and frames of 0.3 s the last step is
    // drawn at 0.9. This closes the gap.
    SetRendererLength(1);
    if (*onComplete) (*onComplete)();
}

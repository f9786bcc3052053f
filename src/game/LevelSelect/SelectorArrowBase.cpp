/*
 * Shows and hides one arrow sprite by tweening its horizontal scale. Enabling the component
 * subscribes it to the selector's events: a started move or a confirmation hides the arrow at
 * once, while a completed move goes to the subclass, which decides whether to call ShowDelayed.
 * Hiding cancels both the pending delay and the running tween, so neither can bring the arrow
 * back.
 */
#include "LevelSelect/SelectorArrowBase.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"
#include "LevelSelect/Selector.h"

void SelectorArrowBase::Reflect(Engine::Archive& ar) {
    ar("visual", visual);
    ar("spriteSwitch", spriteSwitch);
    ar("parentSelector", parentSelector);
    ar("selectorMoveInitiated", selectorMoveInitiated);
    ar("selectorMoveCompleted", selectorMoveCompleted);
    ar("levelSelectionConfirmed", levelSelectionConfirmed);
    ar("arrowDelay", arrowDelay);
}

void SelectorArrowBase::OnCreate() { HideImmediate(); }

void SelectorArrowBase::OnEnable() {
    if (selectorMoveInitiated)
        selectorMoveInitiated->RegisterAction(this, "SelectorArrow.OnMoveInitiated", [this] { HideImmediate(); });
    if (selectorMoveCompleted)
        selectorMoveCompleted->RegisterAction(this, "SelectorArrow.OnMoveCompleted", [this] { OnMoveCompleted(); });
    if (levelSelectionConfirmed)
        levelSelectionConfirmed->RegisterAction(this, "SelectorArrow.OnSelectionConfirmed",
                                                [this] { HideImmediate(); });
}

void SelectorArrowBase::OnDisable() {
    // Owner and name must match those given in OnEnable.
    if (selectorMoveInitiated) selectorMoveInitiated->UnregisterAction(this, "SelectorArrow.OnMoveInitiated");
    if (selectorMoveCompleted) selectorMoveCompleted->UnregisterAction(this, "SelectorArrow.OnMoveCompleted");
    if (levelSelectionConfirmed) levelSelectionConfirmed->UnregisterAction(this, "SelectorArrow.OnSelectionConfirmed");
}

// Stays true during the half second of Hide, as the sprite is disabled only when that tween ends.
bool SelectorArrowBase::Visible() const { return visual && visual->Enabled(); }

void SelectorArrowBase::HideImmediate() {
    StopAllSequences();
    if (!visual) return;
    Engine::Tweens::Kill(&visual->transform());
    visual->SetEnabled(false);
}

void SelectorArrowBase::ShowDelayed(float delay) {
    // Drops an earlier wait, so the arrow's delay counts from the latest call.
    StopAllSequences();
    StartSequence(Delayed(delay));
}

Engine::Sequence SelectorArrowBase::Delayed(float delay) {
    co_await Engine::WaitSeconds{delay};
    Show();
}

void SelectorArrowBase::Show() {
    if (!visual) return;
    Engine::Transform& t = visual->transform();
    // A Hide still shrinking would otherwise disable the sprite when it completes.
    Engine::Tweens::Kill(&t);
    if (spriteSwitch) spriteSwitch->SetFrame(0);
    visual->SetEnabled(true);
    // Unrolls sideways.
    t.SetLocalScale({0, 1, 1});
    Engine::Tweens::ScaleX(t, 1, 0.5f).SetEase(Engine::Ease::OutCubic);
}

void SelectorArrowBase::Hide() {
    StopAllSequences();
    if (!visual) return;
    Engine::Transform& t = visual->transform();
    Engine::Tweens::Kill(&t);
    // The callback tests its own copy of the handle, because the sprite may be gone when the tween
    // ends.
    Engine::Handle<Engine::SpriteRenderer> v = visual;
    Engine::Tweens::ScaleX(t, 0, 0.5f).SetEase(Engine::Ease::InCubic).OnComplete([v] {
        if (v) v->SetEnabled(false);
    });
}

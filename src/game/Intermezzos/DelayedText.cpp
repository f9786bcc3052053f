/*
 * Fades a canvas group in after a delay and out again on Hide or on the proceed event. Show runs
 * as a sequence whose handle is kept, so that a restart or a Hide can cancel it. Texts listed in
 * hideAnotherOnShow are hidden shortly before this one appears.
 */
#include "Intermezzos/DelayedText.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

KELO_REGISTER_TYPE_AS(Intermezzos::DelayedText, "DelayedText")
    .Op("DelayedShow", &Intermezzos::DelayedText::DelayedShow)
    .Op("Hide", &Intermezzos::DelayedText::Hide);

namespace Intermezzos {

void DelayedText::Reflect(Engine::Archive& ar) {
    ar("proceed", proceed);
    ar("delay", delay);
    ar("attack", attack);
    ar("release", release);
    ar("hideAnotherOnShow", hideAnotherOnShow);
}

void DelayedText::OnCreate() {
    canvasGroup.Reset(gameObject().GetComponent<Engine::CanvasGroup>());
    DelayedShow();
}

void DelayedText::OnEnable() {
    if (proceed) proceed->RegisterAction(this, "DelayedText.Hide", [this] { Hide(); });
}

void DelayedText::OnDisable() {
    if (proceed) proceed->UnregisterAction(this, "DelayedText.Hide");
}

void DelayedText::DelayedShow() {
    StopSequence(show_);
    show_ = StartSequence(Show());
}

Engine::Sequence DelayedText::Show() {
    if (canvasGroup) {
        Engine::Tweens::Kill(canvasGroup.Get());
        canvasGroup->SetAlpha(0);
    }
    // The others start fading half a second before this text does: with delay at 1, they hide at
    // 0.5 s and this one fades in at 1 s.
    co_await Engine::WaitSeconds{delay - 0.5f};
    for (auto& other : hideAnotherOnShow)
        if (other) other->Hide();
    co_await Engine::WaitSeconds{0.5f};
    if (canvasGroup) Engine::Tweens::Fade(*canvasGroup, 1.f, attack).SetEase(Engine::Ease::InOutSine);
}

void DelayedText::Hide() {
    // Without this, a text hidden before its moment would still fade in later.
    StopSequence(show_);
    if (!canvasGroup) return;
    Engine::Tweens::Kill(canvasGroup.Get());
    Engine::Tweens::Fade(*canvasGroup, 0.f, release).SetEase(Engine::Ease::InOutSine);
}

} // namespace Intermezzos

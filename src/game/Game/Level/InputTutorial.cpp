/*
 * Shows a steering hint after showDelay and hides it hideDelay after the player's first movement.
 * The first frame hides the visuals and schedules Show, while the movement event sets the
 * dismissed flag and schedules Hide. Show checks that flag, so an early move cancels a hint that
 * has not appeared yet. Each transition kills the earlier tweens on the visual and its transform
 * before starting its own.
 */
#include "Game/Level/InputTutorial.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

using namespace Engine;

void InputTutorial::Reflect(Archive& ar) {
    ar("playerFirstMovement", playerFirstMovement);
    ar("visual", visual);
    ar("image", image);
    ar("showDelay", showDelay);
    ar("hideDelay", hideDelay);
}

// Calls f on whichever of the two visuals is set. Their types differ, so f must be generic, as the
// auto& lambdas are.
template <class F> void InputTutorial::ForEachVisual(F&& f) {
    if (SpriteRenderer* v = visual.Get()) f(*v);
    if (Image* i = image.Get()) f(*i);
}

void InputTutorial::OnEnable() {
    if (playerFirstMovement)
        playerFirstMovement->RegisterAction(this, "FirstMovement", [this] { OnPlayerFirstMovement(); });
}

void InputTutorial::OnDisable() {
    if (playerFirstMovement) playerFirstMovement->UnregisterAction(this, "FirstMovement");
}

void InputTutorial::OnFirstFrame() {
    HideImmediate();
    Invoke([this] { Show(); }, showDelay);
}

void InputTutorial::OnPlayerFirstMovement() {
    // Set at once rather than when Hide runs. With both delays at 1 s and a move at 0.5 s, Show
    // fires at 1 s and returns early, and Hide follows at 1.5 s.
    dismissed = true;
    Invoke([this] { Hide(); }, hideDelay);
}

void InputTutorial::Show() {
    if (dismissed) return;
    ForEachVisual([](auto& v) {
        Transform& t = v.transform();
        Tweens::Kill(&v);
        Tweens::Kill(&t);
        v.SetEnabled(true);
        v.SetColor(Color::White().WithAlpha(0));
        Tweens::Fade(v, 1.f, 0.25f);
        t.SetLocalScale({0.85f, 0.85f, 0.85f});
        Tweens::Scale(t, 1.f, 0.25f).SetEase(Ease::OutBack);
    });
}

void InputTutorial::Hide() {
    ForEachVisual([](auto& v) {
        Transform& t = v.transform();
        Tweens::Kill(&v);
        Tweens::Kill(&t);
        // Delay and fade together take 0.5 s, so the fade ends along with the shrink below.
        Tweens::Fade(v, 0.f, 0.25f).SetDelay(0.25f);
        auto* p = &v;
        // A handle rather than the raw pointer, so the callback does nothing if the visual is gone
        // by the time the shrink completes.
        Handle<std::remove_reference_t<decltype(v)>> h(p);
        Tweens::Scale(t, 0.f, 0.5f).SetEase(Ease::InBack).OnComplete([h] {
            if (h) h->SetEnabled(false);
        });
    });
}

void InputTutorial::HideImmediate() {
    ForEachVisual([](auto& v) {
        Tweens::Kill(&v);
        Tweens::Kill(&v.transform());
        v.SetEnabled(false);
    });
}

KELO_REGISTER_TYPE(InputTutorial)
    .Op("Show", &InputTutorial::Show)
    .Op("Hide", &InputTutorial::Hide)
    .Op("HideImmediate", &InputTutorial::HideImmediate);

/*
 * Drives the sign through its steps Bubble, ArrowB and ArrowC; UpdateStatus never goes back. It
 * runs on the first frame and on each leafCollected event, reads the pit's state, starts the
 * tweens for a change and stores the new step at once.
 */
#include "Game/Pit/PitStatus.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"
#include "Game/Pit/Pit.h"
#include <string>

using namespace Engine;

void PitStatus::Reflect(Archive& ar) {
    ar("leafCollected", leafCollected);
    ar("parentPit", parentPit);
    ar("bubble", bubble);
    ar("countdown", countdown);
    ar("arrow", arrow);
    ar("arrowVisualB", arrowVisualB);
    ar("arrowVisualC", arrowVisualC);
    ar("status", status);
}

void PitStatus::OnCreate() {
    if (arrow) arrow->gameObject().SetActive(false);
}

void PitStatus::OnEnable() {
    if (leafCollected) leafCollected->RegisterAction(this, "UpdateStatus", [this] { UpdateStatus(); });
}

void PitStatus::OnDisable() {
    if (leafCollected) leafCollected->UnregisterAction(this, "UpdateStatus");
}

void PitStatus::UpdateStatus() {
    Pit* pit = parentPit.Get();
    if (!pit) return;
    switch (status) {
    case Status::Bubble: {
        // The pit opens exactly when the count reaches zero, so the text never goes below it.
        if (countdown) countdown->SetText(std::to_string(pit->RemainingLeavesCountToUnlock()));
        if (!pit->Opened()) break;
        if (Transform* b = bubble.Get()) {
            GameObject* go = &b->gameObject();
            Tweens::Kill(b);
            // The bubble is switched off only after it has shrunk, otherwise the animation would
            // not be seen.
            Tweens::Scale(*b, 0.f, 0.25f).SetEase(Ease::InQuad).OnComplete([go] { go->SetActive(false); });
        }
        if (Transform* a = arrow.Get()) {
            a->gameObject().SetActive(true);
            if (arrowVisualB) arrowVisualB->SetEnabled(true);
            if (arrowVisualC) arrowVisualC->SetEnabled(false);
            Tweens::Kill(a);
            a->SetLocalScale({0, 1, 1});
            Tweens::ScaleX(*a, 1.f, 0.5f).SetEase(Ease::OutCubic);
        }
        // Set now rather than when the tweens finish, so the next leaf does not start them again.
        status = Status::ArrowB;
        break;
    }
    case Status::ArrowB: {
        if (!pit->AllLeavesCollected()) break;
        if (Transform* a = arrow.Get()) {
            // The opening tween may still be running if the last leaf follows within half a
            // second, and both would write the same x scale.
            Tweens::Kill(a);
            Handle<SpriteRenderer> b = arrowVisualB, c = arrowVisualC;
            // The sprites swap while the arrow has no width, which hides the change; closing and
            // opening take 0.5 s each.
            Tweens::ScaleX(*a, 0.f, 0.5f).SetEase(Ease::InCubic).OnComplete([a, b, c] {
                if (b) b->SetEnabled(false);
                if (c) c->SetEnabled(true);
                Tweens::ScaleX(*a, 1.f, 0.5f).SetEase(Ease::OutCubic);
            });
        }
        status = Status::ArrowC;
        break;
    }
    case Status::ArrowC: break;
    }
}

KELO_REGISTER_TYPE(PitStatus).Op("UpdateStatus", &PitStatus::UpdateStatus);

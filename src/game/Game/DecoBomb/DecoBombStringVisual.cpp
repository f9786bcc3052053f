/*
 * Folds the string by shrinking its vertical scale, and unrolls it to the height recorded at
 * creation.
 */
#include "Game/DecoBomb/DecoBombStringVisual.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

using namespace Engine;

void DecoBombStringVisual::OnCreate() { initialLocalScaleY = transform().LocalScale().y; }

void DecoBombStringVisual::FoldUp() {
    Transform& t = transform();
    Tweens::Kill(&t);
    Tweens::ScaleY(t, 0, 0.25f).SetEase(Ease::OutCubic).OnComplete([h = Handle<GameObject>(&gameObject())] {
        if (h) h->SetActive(false);
    });
}

void DecoBombStringVisual::Restore() {
    // The fold ends by deactivating this object, so it must be active again before it unrolls from
    // whatever height it has now.
    gameObject().SetActive(true);
    Transform& t = transform();
    Tweens::Kill(&t);
    Tweens::ScaleY(t, initialLocalScaleY, 0.25f).SetEase(Ease::InCubic);
}

KELO_REGISTER_TYPE(DecoBombStringVisual);

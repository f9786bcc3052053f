/*
 * Shows a short flash by enabling a sprite, scaling it up and hiding it when the tween completes.
 */
#include "Game/Icicle/IcicleBombExplosion.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

using namespace Engine;

void IcicleBombExplosion::Reflect(Archive& ar) { ar("spriteRenderer", spriteRenderer); }

void IcicleBombExplosion::OnCreate() {
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
}

void IcicleBombExplosion::Trigger() {
    if (!spriteRenderer) return;
    SpriteRenderer* flash = spriteRenderer.Get();
    Transform& t = flash->transform();
    // A flash still running is stopped first, so two tweens never drive the same scale.
    Tweens::Kill(&t);
    flash->SetEnabled(true);
    t.SetLocalScale({0.9f, 0.9f, 0.9f});
    // The callback captures the handle, not the raw pointer, so a renderer destroyed within the
    // 0.1 s is noticed.
    Tweens::Scale(t, 1.5f, 0.1f).OnComplete([h = spriteRenderer] {
        if (h) h->SetEnabled(false);
    });
}

KELO_REGISTER_TYPE(IcicleBombExplosion);

/*
 * Flashes a sprite that is hidden from creation until Trigger, which grows it for 0.15 s and hides
 * it again when the tween completes.
 */
#include "Game/DecoBomb/DecoBombExplosion.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

using namespace Engine;

void DecoBombExplosion::Reflect(Archive& ar) { ar("spriteRenderer", spriteRenderer); }

void DecoBombExplosion::OnCreate() {
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
}

void DecoBombExplosion::Trigger() {
    if (!spriteRenderer) return;
    SpriteRenderer* flash = spriteRenderer.Get();
    Transform& t = flash->transform();
    // Drops a flash still running, so its tween does not compete with the new one.
    Tweens::Kill(&t);
    flash->SetEnabled(true);
    t.SetLocalScale({0.5f, 0.5f, 0.5f});
    Tweens::Scale(t, 1.5f, 0.15f).OnComplete([h = spriteRenderer] {
        if (h) h->SetEnabled(false);
    });
}

KELO_REGISTER_TYPE(DecoBombExplosion);

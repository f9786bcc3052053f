/*
 * Swaps the bauble between its whole look and a short broken one. Impact starts the timed broken
 * frame together with particles and flash; Restore cancels that sequence and brings back the
 * sprite recorded at creation.
 */
#include "Game/DecoBomb/DecoBombVisual.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"
#include "Game/DecoBomb/DecoBombExplosion.h"

using namespace Engine;

void DecoBombVisual::Reflect(Archive& ar) {
    ar("spriteRenderer", spriteRenderer);
    ar("brokenSprite", brokenSprite);
    ar("brokenFrameDuration", brokenFrameDuration);
    ar("impactParticles", impactParticles);
    ar("explosion", explosion);
}

void DecoBombVisual::OnCreate() {
    if (spriteRenderer) defaultSprite.Set(spriteRenderer->GetSprite());
}

void DecoBombVisual::Impact() {
    StopAllSequences();
    StartSequence(ShowBroken());
    if (impactParticles) impactParticles->Play();
    if (explosion) explosion->Trigger();
}

Sequence DecoBombVisual::ShowBroken() {
    if (!spriteRenderer) co_return;
    spriteRenderer->SetSprite(brokenSprite.Get());
    co_await WaitSeconds{brokenFrameDuration};
    // Checked again because the renderer may have gone during the wait.
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
}

void DecoBombVisual::Restore() {
    // Without this, a broken frame lasting longer than the bomb's respawn wait would hide the
    // bauble after it had regrown.
    StopAllSequences();
    if (!spriteRenderer) return;
    spriteRenderer->SetEnabled(true);
    spriteRenderer->SetSprite(defaultSprite.Get());
    // The look grows back, not the collider: a ball that regrows beside Kelo must not shove him.
    Transform& t = spriteRenderer->transform();
    Tweens::Kill(&t);
    t.SetLocalScale({0, 0, 0});
    Tweens::Scale(t, 1, 0.25f).SetEase(Ease::OutCubic);
}

KELO_REGISTER_TYPE(DecoBombVisual);

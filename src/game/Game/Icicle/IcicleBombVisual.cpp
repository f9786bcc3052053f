/*
 * Drives the icicle's sprite, particles and flash through release, impact and regrowth. Impact
 * starts a sequence that shows the broken sprite and then hides the renderer; Restore cancels that
 * sequence and scales the whole icicle up again.
 */
#include "Game/Icicle/IcicleBombVisual.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"
#include "Game/Icicle/IcicleBombExplosion.h"

using namespace Engine;

void IcicleBombVisual::Reflect(Archive& ar) {
    ar("spriteRenderer", spriteRenderer);
    ar("spriteSwitch", spriteSwitch);
    ar("brokenSprite", brokenSprite);
    ar("releaseParticles", releaseParticles);
    ar("impactParticles", impactParticles);
    ar("explosion", explosion);
}

void IcicleBombVisual::Release() {
    if (releaseParticles) releaseParticles->Play();
}

void IcicleBombVisual::Impact() {
    StopAllSequences();
    StartSequence(ShowBroken());
    if (impactParticles) impactParticles->Play();
    if (explosion) explosion->Trigger();
}

Sequence IcicleBombVisual::ShowBroken() {
    // The switch stops first, or its next frame would replace the broken sprite.
    if (spriteSwitch) spriteSwitch->Stop();
    if (!spriteRenderer) co_return;
    spriteRenderer->SetSprite(brokenSprite.Get());
    // A frameTime of 0.1 keeps the broken sprite for 0.3 s; without a switch the wait is zero.
    co_await WaitSeconds{3 * (spriteSwitch ? spriteSwitch->frameTime : 0.f)};
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
}

void IcicleBombVisual::Restore() {
    // A hide still pending from ShowBroken would otherwise switch off the regrown icicle.
    StopAllSequences();
    if (!spriteRenderer) return;
    spriteRenderer->SetEnabled(true);
    if (spriteSwitch) spriteSwitch->TriggerAnimation(0);
    Transform& t = spriteRenderer->transform();
    Tweens::Kill(&t);
    t.SetLocalScale({0, 0, 0});
    Tweens::Scale(t, 1, 0.25f).SetEase(Ease::OutCubic);
}

KELO_REGISTER_TYPE(IcicleBombVisual);

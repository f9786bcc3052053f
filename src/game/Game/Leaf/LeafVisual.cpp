/*
 * Gives a leaf its random colour and plays its frost, burn and pop-in looks, mostly as short
 * tweens. Fades run on the sprite renderers and scaling runs on the transform, and a new look
 * first kills the tweens on the object it is about to animate. Burning leaves the leaf's sprite
 * disabled, and PopIn brings it back. The original sorting has to be remembered before it is
 * overridden, because the delayed restore writes back the remembered values.
 */
#include "Game/Leaf/LeafVisual.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

using namespace Engine;

namespace {
// The renderer itself is handed over as the tween's target, which is what the Kill calls on that
// renderer refer to.
TweenHandle FadeSprite(SpriteRenderer& sr, float to, float duration) {
    SpriteRenderer* p = &sr;
    return Tweens::Float(
        &sr, &sr, [p] { return p->Alpha(); }, to, duration, [p](float a) { p->SetAlpha(a); });
}
} // namespace

void LeafVisual::Reflect(Archive& ar) {
    ar("colors", colors);
    ar("spriteRenderer", spriteRenderer);
    ar("burnParticles", burnParticles);
    ar("burnPeriodToRespawn", burnPeriodToRespawn);
    ar("frozenVisualRenderer", frozenVisualRenderer);
}

void LeafVisual::Initialize() {
    // AssignColor can get here before OnCreate does. The guard keeps the later call from switching
    // off a frost overlay that is already showing.
    if (initialized_) return;
    initialized_ = true;
    if (frozenVisualRenderer) frozenVisualRenderer->SetEnabled(false);
}

void LeafVisual::AssignColor() {
    Initialize();
    if (colors.empty()) return;
    // The index relies on the integer Range leaving out its upper bound: with 3 colours it picks
    // 0, 1 or 2.
    leafColor = colors[static_cast<size_t>(Random::Range(0, static_cast<int>(colors.size())))];
    if (spriteRenderer && leafColor.sprite) spriteRenderer->SetSprite(leafColor.sprite.Get());
}

void LeafVisual::RememberInitialSorting() {
    if (!spriteRenderer) return;
    initialSortingLayer = spriteRenderer->SortingLayerName();
    initialSortingLayerOrder = spriteRenderer->SortingOrder();
}

// Saves nothing itself, so RememberInitialSorting must have run before the first override.
void LeafVisual::OverrideSorting(const std::string& layerName, int layerOrder) {
    if (!spriteRenderer) return;
    spriteRenderer->SetSortingLayerName(layerName);
    spriteRenderer->SetSortingOrder(layerOrder);
}

void LeafVisual::RestoreSorting(float preDelay) { StartSequence(RestoreSortingLater(preDelay)); }

Sequence LeafVisual::RestoreSortingLater(float preDelay) {
    // The remembered sorting is read after the wait, so a RememberInitialSorting call during the
    // delay changes what is restored.
    co_await WaitSeconds{preDelay};
    OverrideSorting(initialSortingLayer, initialSortingLayerOrder);
}

void LeafVisual::SetFrozenVisual() {
    if (spriteRenderer) {
        Tweens::Kill(spriteRenderer.Get());
        FadeSprite(*spriteRenderer, 0, 0.1f);
    }
    if (frozenVisualRenderer) {
        // Enabled before the fade, since Initialize or an earlier defrost may have left the
        // overlay off.
        frozenVisualRenderer->SetEnabled(true);
        Tweens::Kill(frozenVisualRenderer.Get());
        FadeSprite(*frozenVisualRenderer, 1, 0.1f);
    }
}

void LeafVisual::RestoreDefrostVisual() {
    if (spriteRenderer) {
        Tweens::Kill(spriteRenderer.Get());
        FadeSprite(*spriteRenderer, 1, 0.25f);
    }
    if (frozenVisualRenderer) {
        Tweens::Kill(frozenVisualRenderer.Get());
        SpriteRenderer* frost = frozenVisualRenderer.Get();
        // The frost goes more slowly than the leaf returns (0.5 s against 0.25 s), so the leaf is
        // fully opaque underneath while the frost is still thinning. The overlay is disabled only
        // once its fade completes.
        FadeSprite(*frost, 0, 0.5f).OnComplete([frost] { frost->SetEnabled(false); });
    }
}

void LeafVisual::PopIn() {
    // BurnSequence disables the sprite when its shrink ends, so it must be enabled again for the
    // leaf to be seen.
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
    Tweens::Kill(&transform());
    transform().SetLocalScale({0, 0, 0});
    Tweens::Scale(transform(), 1.f, 0.15f).SetEase(Ease::OutBack);
}

Sequence LeafVisual::BurnSequence() {
    Tweens::Kill(&transform());
    SpriteRenderer* sr = spriteRenderer.Get();
    // The shrink runs alongside the wait below and does not add to it: with the default period of
    // 1 s the sprite vanishes at 0.15 s and the sequence ends at about 1 s.
    Tweens::Scale(transform(), 0.25f, 0.15f).OnComplete([sr] {
        if (sr) sr->SetEnabled(false);
    });
    if (burnParticles) {
        // The burn effect's object may be kept inactive until the first burn, so that hundreds of
        // idle leaves do not simulate an empty particle system every frame.
        GameObject& fx = burnParticles->gameObject();
        if (!fx.ActiveSelf()) fx.SetActive(true);
        burnParticles->SetStartColor(leafColor.colorDarker);
        burnParticles->Play();
    }
    co_await WaitSeconds{burnPeriodToRespawn};
}

KELO_REGISTER_TYPE(LeafVisual)
    .Op("SetFrozenVisual", &LeafVisual::SetFrozenVisual)
    .Op("RestoreDefrostVisual", &LeafVisual::RestoreDefrostVisual)
    .Op("PopIn", &LeafVisual::PopIn)
    .Op("RestoreSorting", &LeafVisual::RestoreSorting);

/*
 * Switches two glow images by progress level: A hides both, B pops the first in, C shrinks the
 * first away while the second grows. UpdateVisual acts only when the level differs from the one it
 * last recorded; the transitions are also registered by name, and called that way they leave the
 * recorded level as it was.
 */
#include "Game/Dashboard/DashboardGlow.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

using namespace Engine;

void DashboardGlow::Reflect(Archive& ar) {
    ar("glowB", glowB);
    ar("glowC", glowC);
}

void DashboardGlow::UpdateVisual(Dashboard::ProgressLevel progressLevel) {
    if (progressLevel == shownLevel) return;
    switch (progressLevel) {
    case Dashboard::ProgressLevel::A: AllGlowOff(); break;
    case Dashboard::ProgressLevel::B: IntroduceGlowB(); break;
    case Dashboard::ProgressLevel::C: IntroduceGlowC(); break;
    case Dashboard::ProgressLevel::Unset: break;
    }
    shownLevel = progressLevel;
}

void DashboardGlow::AllGlowOff() {
    for (Image* g : {glowB.Get(), glowC.Get()}) {
        if (!g) continue;
        Tweens::Kill(&g->transform());
        g->SetEnabled(false);
    }
}

void DashboardGlow::IntroduceGlowB() {
    Image* g = glowB.Get();
    if (!g) return;
    Transform& t = g->transform();
    Tweens::Kill(&t);
    g->SetEnabled(true);
    t.SetLocalScale({0, 0, 0});
    Tweens::Scale(t, 1.f, 0.5f).SetEase(Ease::OutBack);
}

void DashboardGlow::IntroduceGlowC() {
    if (Image* b = glowB.Get()) {
        Transform& t = b->transform();
        Tweens::Kill(&t);
        // The callback runs when the shrink is done, so it holds a handle and tests it rather than
        // keeping a raw pointer to an image that may be gone by then.
        Handle<Image> hb(b);
        Tweens::Scale(t, 0.f, 0.5f).SetEase(Ease::InBack).OnComplete([hb] {
            if (hb) hb->SetEnabled(false);
        });
    }
    if (Image* c = glowC.Get()) {
        Transform& t = c->transform();
        Tweens::Kill(&t);
        c->SetEnabled(true);
        t.SetLocalScale({0, 0, 0});
        // Waits for half of the 0.5 s shrink above and so ends at 0.75 s; the zero scale keeps the
        // enabled image unseen until then.
        Tweens::Scale(t, 1.f, 0.5f).SetDelay(0.25f).SetEase(Ease::OutBack);
    }
}

KELO_REGISTER_TYPE(DashboardGlow)
    .Op("AllGlowOff", &DashboardGlow::AllGlowOff)
    .Op("IntroduceGlowB", &DashboardGlow::IntroduceGlowB)
    .Op("IntroduceGlowC", &DashboardGlow::IntroduceGlowC);

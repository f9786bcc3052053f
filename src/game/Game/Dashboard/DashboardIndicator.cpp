/*
 * Swaps the badge sprite when the progress level changes and pulses the badge when the count
 * changes. Each is compared with its own remembered value, so one update can do either, both or
 * neither.
 */
#include "Game/Dashboard/DashboardIndicator.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

using namespace Engine;

void DashboardIndicator::Reflect(Archive& ar) {
    ar("leafVisual", leafVisual);
    ar("leafBadgeA", leafBadgeA);
    ar("leafBadgeB", leafBadgeB);
    ar("leafBadgeC", leafBadgeC);
}

void DashboardIndicator::UpdateVisual(int collected, Dashboard::ProgressLevel progressLevel) {
    if (progressLevel != shownLevel) {
        if (leafVisual) {
            switch (progressLevel) {
            case Dashboard::ProgressLevel::A: leafVisual->SetSprite(leafBadgeA.Get()); break;
            case Dashboard::ProgressLevel::B: leafVisual->SetSprite(leafBadgeB.Get()); break;
            case Dashboard::ProgressLevel::C: leafVisual->SetSprite(leafBadgeC.Get()); break;
            case Dashboard::ProgressLevel::Unset: break;
            }
        }
        shownLevel = progressLevel;
    }
    // Any difference counts, a drop as well as a rise.
    if (collected != lastUpdatedCount) {
        lastUpdatedCount = collected;
        AlertVisual();
    }
}

void DashboardIndicator::AlertVisual() {
    if (!leafVisual) return;
    Transform& t = leafVisual->transform();
    Tweens::Kill(&t);
    // A pulse cut short can leave the scale off its rest size, so it goes back to 1 first;
    // otherwise quick successive counts would build on a distorted badge.
    t.SetLocalScale({1, 1, 1});
    Tweens::PunchScale(t, Vec3{0.334f, 0.334f, 0.334f}, 0.25f, 10, 1);
}

KELO_REGISTER_TYPE(DashboardIndicator).Op("AlertVisual", &DashboardIndicator::AlertVisual);

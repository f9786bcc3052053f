/*
 * Pulses the portal's sprite with an idle flag and a countdown: a request starts the scaling, and
 * OnFrame releases it once the time runs out.
 */
#include "Game/Portal/PortalVisual.h"
#include "Engine/Core/Time.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

using namespace Engine;

void PortalVisual::Reflect(Archive& ar) {
    ar("visual", visual);
    ar("visualLeft", visualLeft);
    ar("visualRight", visualRight);
    ar("captureScale", captureScale);
    ar("launchScale", launchScale);
    ar("scaleAttack", scaleAttack);
    ar("scaleSustain", scaleSustain);
    ar("scaleRelease", scaleRelease);
    ar("idle", idle);
    ar("countdownToIdle", countdownToIdle);
}

void PortalVisual::ScaleVisual(Vec3 target) {
    if (idle && visual) {
        Transform& t = visual->transform();
        // The release tween may still be running, and two tweens must not drive the same scale.
        Tweens::Kill(&t);
        Tweens::Scale(t, target, scaleAttack).SetEase(Ease::OutBack);
    }
    idle = false;
    // By default 0.1 + 0.2 gives 0.3 seconds; a second request after 0.2 moves the release to 0.5.
    countdownToIdle = scaleAttack + scaleSustain;
}

void PortalVisual::OnFrame() {
    countdownToIdle -= Time::DeltaTime();
    if (countdownToIdle <= 0 && !idle) SetIdleScale();
}

void PortalVisual::SetIdleScale() {
    if (visual) {
        Transform& t = visual->transform();
        Tweens::Kill(&t);
        Tweens::Scale(t, Vec3{1, 1, 1}, scaleRelease).SetEase(Ease::OutCubic);
    }
    // Set as the release begins, not when it ends, so OnFrame starts it once and a new pulse can
    // interrupt it.
    idle = true;
}

KELO_REGISTER_TYPE(PortalVisual);

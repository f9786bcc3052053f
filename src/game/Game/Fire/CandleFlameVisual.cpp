/*
 * Drives the flame's animator with one bool, and on a blow-out adds a swing and smoke.
 */
#include "Game/Fire/CandleFlameVisual.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"

using namespace Engine;

void CandleFlameVisual::Reflect(Archive& ar) {
    ar("anim", anim);
    ar("burningAnimBool", burningAnimBool);
    ar("blowOutPunchRotationFactor", blowOutPunchRotationFactor);
    ar("smokeParticles", smokeParticles);
}

void CandleFlameVisual::LightUp() {
    if (anim) anim->SetBool(burningAnimBool, true);
}

void CandleFlameVisual::BlowOut(int direction) {
    if (anim) anim->SetBool(burningAnimBool, false);
    // About the back axis (0, 0, −1): a push to the right (+1) leans the flame clockwise.
    Transform& t = transform();
    Tweens::Kill(&t);
    // With the default factor of 20, direction -1 gives a punch of +20 about z and +1 gives -20;
    // positive z turns counter-clockwise, to the left.
    Tweens::PunchRotation(t, Vec3{0, 0, -1} * (static_cast<float>(direction) * blowOutPunchRotationFactor), 0.5f, 0, 0);
    if (smokeParticles) smokeParticles->Play();
}

KELO_REGISTER_TYPE(CandleFlameVisual);

/*
 * Runs the cycle of a hanging bauble: release, impact, a timed wait and regrowth. The ball reports
 * its release and impact here, and this class answers by working the joint, string, sounds and
 * incinerator. After the wait it tells ball and string to restore.
 */
#include "Game/DecoBomb/DecoBomb.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/DecoBomb/DecoBombBall.h"
#include "Game/DecoBomb/DecoBombIncinerator.h"
#include "Game/DecoBomb/DecoBombStringVisual.h"

using namespace Engine;

void DecoBomb::Reflect(Archive& ar) {
    HangingDecoBase::Reflect(ar);
    ar("stringVisual", stringVisual);
    ar("ball", ball);
    ar("incinerator", incinerator);
    ar("ballJoint", ballJoint);
    ar("respawnDuration", respawnDuration);
    ar("audioSource", audioSource);
    ar("releaseClip", releaseClip);
    ar("crashClip", crashClip);
}

void DecoBomb::OnBallReleaseTriggered() {
    readyForRelease = false;
    Log::Info("DecoBomb '" + gameObject().Name() + "': ball released");
    if (audioSource && releaseClip) audioSource->PlayOneShot(releaseClip.Get());
    if (ballJoint) ballJoint->SetEnabled(false);
    if (stringVisual) stringVisual->FoldUp();
}

void DecoBomb::OnBallImpact() {
    if (audioSource && crashClip) audioSource->PlayOneShot(crashClip.Get());
    if (incinerator) incinerator->BurnContent();
    // The wait counts from the impact, not the release: with the default of 3 the ball is back 3 s
    // after it burst, however long it fell.
    StartSequence(RespawnLater());
}

Sequence DecoBomb::RespawnLater() {
    co_await WaitSeconds{respawnDuration};
    Respawn();
}

void DecoBomb::Respawn() {
    if (ball) ball->Restore();
    if (stringVisual) stringVisual->Restore();
    // Comes after the ball's Restore, so the joint takes hold of a ball at its hanging place and
    // not where it burst.
    if (ballJoint) ballJoint->SetEnabled(true);
    readyForRelease = true;
}

KELO_REGISTER_TYPE(DecoBomb);

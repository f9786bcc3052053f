/*
 * Carries a leaf from one portal to its partner in timed steps. The catcher reports a leaf, the
 * entry portal hides and shrinks it, a sequence waits, and the exit portal's TakeOver then
 * restores and launches it. The leaf in transit is held by its own sequence and not by a field of
 * the portal.
 */
#include "Game/Portal/Portal.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Game/Leaf/Leaf.h"
#include "Game/Leaf/LeafDynamics.h"
#include "Game/Leaf/LeafVisual.h"
#include "Game/Portal/PortalAudio.h"
#include "Game/Portal/PortalCatcher.h"
#include "Game/Portal/PortalLauncher.h"
#include "Game/Portal/PortalVisual.h"

using namespace Engine;

void Portal::Reflect(Archive& ar) {
    ar("orientation", orientation);
    ar("linkedPortal", linkedPortal);
    ar("flipWrapper", flipWrapper);
    ar("visual", visual);
    ar("catcher", catcher);
    ar("downscaleDuration", downscaleDuration);
    ar("timeToTransmit", timeToTransmit);
    ar("restorescaleDuration", restorescaleDuration);
    ar("launcher", launcher);
    ar("portalAudio", portalAudio);
    ar("leafInOutSortingLayer", leafInOutSortingLayer);
    ar("leafInOutSortingLayerOrder", leafInOutSortingLayerOrder);
}

void Portal::OnCatcherLeafCapture(Leaf* leaf) {
    if (!leaf) return;
    // Behind the rim while it goes in and comes out.
    if (leaf->Visual()) leaf->Visual()->OverrideSorting(leafInOutSortingLayer, leafInOutSortingLayerOrder);
    // The shrinking runs alongside the wait in Transmit. With both at 0.5 they end together; a
    // longer downscaleDuration would hand the leaf over before it is fully shrunk.
    leaf->ScaleTo(0, downscaleDuration);
    if (visual) visual->Capture();
    if (portalAudio) portalAudio->PlayAttempt();
    StartSequence(Transmit(Handle<Leaf>(leaf)));
}

Sequence Portal::Transmit(Handle<Leaf> leaf) {
    co_await WaitSeconds{timeToTransmit};
    // The leaf may be destroyed during the wait, which is why a Handle is carried across it and
    // tested again here.
    if (!leaf) co_return;
    if (leaf->Dynamics()) leaf->Dynamics()->ResetAnchoring();
    if (Portal* destination = linkedPortal.Get()) {
        destination->TakeOver(leaf.Get());
    } else {
        Log::Error(gameObject().Name() + " does not have assigned linkedPortal property!");
        // Without a link the leaf comes back out of this portal instead of staying shrunk and
        // held.
        TakeOver(leaf.Get());
    }
}

void Portal::TakeOver(Leaf* leaf) {
    if (!leaf) return;
    if (LeafDynamics* d = leaf->Dynamics()) {
        // Old motion is cleared before the launch, otherwise it would add to the impulse.
        d->ClearAgularVelocity();
        d->ClearLinearVelocity();
        d->ReturnIntoWindSimulation();
    }
    // Must come before Launch, which moves the leaf to the exit: a trigger contact there has to
    // find it already on the ignore list, or it could be caught again.
    if (catcher) catcher->IgnoreLeafUntilReEnter(leaf);
    if (launcher) launcher->Launch(leaf);
    if (visual) visual->Launch();
    leaf->RestoreScale(restorescaleDuration);
    if (leaf->Visual()) leaf->Visual()->RestoreSorting(0.25f);
    leaf->ReleaseByPortal(); // unfolds its tail, if it has one
    Log::Info("Portal '" + gameObject().Name() + "': launched a leaf");
}

KELO_REGISTER_TYPE(Portal);

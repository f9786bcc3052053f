/*
 * Coordinates a leaf's physics, look, sound and tail as hazards, portals and the pit act on it.
 * Initialize runs on creation and records the spawn position that burning later returns to.
 * Burning and freezing are temporary and end in the Default state, while a pit catch schedules the
 * object's destruction. Each helper component is optional and is skipped when absent.
 */
#include "Game/Leaf/Leaf.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/World.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Tween/Tweens.h"
#include "Game/Leaf/LeafAudio.h"
#include "Game/Leaf/LeafDynamics.h"
#include "Game/Leaf/LeafTail.h"
#include "Game/Leaf/LeafVisual.h"

using namespace Engine;

void Leaf::Reflect(Archive& ar) {
    ar("leavesRuntimeSet", leavesRuntimeSet);
    ar("dynamics", dynamics);
    ar("visual", visual);
    ar("leafAudio", leafAudio);
    ar("leafTail", leafTail);
}

void Leaf::OnDestroy() {
    // The set is shared by reference, so a destroyed leaf has to take itself out.
    if (leavesRuntimeSet) leavesRuntimeSet->Retire(this);
}

void Leaf::Initialize() {
    if (leavesRuntimeSet) leavesRuntimeSet->Add(this);
    spawnPosition = transform().Position();
    // This records the leaf's normal layer and must come before anything excludes it from wind,
    // since that layer is what it returns to.
    if (dynamics) dynamics->Initialize();
    if (visual) {
        visual->AssignColor();
        visual->RememberInitialSorting();
    }
    if (leafTail) leafTail->Unfold();
    state = State::Default;
}

void Leaf::BurnAndRespawn(float forceUpWhileBurning) {
    StartSequence(BurnAndRespawnSequence(forceUpWhileBurning));
    state = State::Burned;
}

// Burns the leaf, then brings the same object back at its spawn point. For the first 0.1 s the
// leaf is still in the wind, with the upward force added; after that it leaves the wind layer
// while the burn look plays to its end.
Sequence Leaf::BurnAndRespawnSequence(float forceUpWhileBurning) {
    if (leafTail) leafTail->FoldUp();
    if (leafAudio) leafAudio->PlayBurn();
    if (dynamics) dynamics->SetConstantForce({0, forceUpWhileBurning});
    co_await WaitSeconds{0.1f};
    if (dynamics) dynamics->ExcludeFromWindSimulation();
    if (visual) {
        // Held in a local: the look's coroutine must not be a temporary of the co_await.
        Sequence burnLook = visual->BurnSequence();
        co_await burnLook;
    }
    // The move comes before PopIn, so the leaf reappears at its spawn point and not where it
    // burned.
    ReturnToSpawnPosition();
    if (dynamics) {
        // The upward force is applied every physics step until it is zeroed, so without this the
        // respawned leaf would keep rising.
        dynamics->SetConstantForce({0, 0});
        dynamics->ClearLinearVelocity();
        dynamics->ClearAgularVelocity();
    }
    if (visual) visual->PopIn();
    if (leafTail) leafTail->Unfold();
    if (leafAudio) leafAudio->PlayRespawn();
    // One physics step passes at the spawn point before the leaf goes back to its wind layer and
    // counts as Default.
    co_await NextPhysicsStep{};
    if (dynamics) dynamics->ReturnIntoWindSimulation();
    state = State::Default;
}

// Stops the body, folds the tail and schedules Defrost after duration seconds; Icicle passes 2 by
// default.
void Leaf::Freeze(float duration) {
    if (visual) visual->SetFrozenVisual();
    if (dynamics) dynamics->Freeze();
    if (leafTail) leafTail->FoldUp();
    Invoke([this] { Defrost(); }, duration);
    state = State::Frozen;
}

void Leaf::Defrost() {
    if (dynamics) dynamics->Defrost();
    if (visual) visual->RestoreDefrostVisual();
    if (leafTail) leafTail->Unfold();
    state = State::Default;
}

// Pulls the leaf towards the portal outside the wind. The state is left as it was, so CurrentState
// does not reveal a portal catch.
void Leaf::CaughtByPortalCatcher(Vec3 anchorDestination, float anchoringForce) {
    if (dynamics) {
        dynamics->ExcludeFromWindSimulation();
        dynamics->Anchor(anchorDestination, anchoringForce);
    }
    if (leafTail) leafTail->HideImmediate();
}

void Leaf::ReleaseByPortal() {
    // Only the tail comes back here; the anchor and the layer are separate switches in
    // LeafDynamics.
    if (leafTail) leafTail->Unfold();
}

void Leaf::CaughtByPitCatcher(Vec3 anchorDestination, float anchoringForce, float leafLifetime) {
    if (dynamics) {
        dynamics->ExcludeFromWindSimulation();
        dynamics->Anchor(anchorDestination, anchoringForce);
    }
    // The countdown starts at the catch, so the leaf goes after leafLifetime seconds whether or
    // not a collector takes it.
    DestroySelf(leafLifetime);
    if (leafTail) leafTail->FoldUp();
    state = State::CoughtByPitCatcher;
}

void Leaf::CollectedByPitCollector(Vec3 anchorDestination, float anchoringForce) {
    // The new anchor replaces the catcher's, and the leaf is pulled to the collector from its next
    // physics step.
    if (dynamics) dynamics->Anchor(anchorDestination, anchoringForce);
    state = State::CollectedByPitCollector;
}

void Leaf::DestroySelf(float timeout) { gameObject().world().Destroy(&gameObject(), timeout); }

void Leaf::ScaleTo(float scale, float duration) {
    // An earlier scale tween is killed so that it cannot fight the new one over the same
    // transform.
    Tweens::Kill(&transform());
    Tweens::Scale(transform(), scale, duration);
}

void Leaf::RestoreScale(float duration) {
    Tweens::Kill(&transform());
    // The target is a scale of exactly 1, not a remembered size; OutBack overshoots it slightly
    // before settling.
    Tweens::Scale(transform(), 1.f, duration).SetEase(Ease::OutBack);
}

void Leaf::ReturnToSpawnPosition() {
    if (!dynamics) return;
    // Speed is cleared before the move, or the leaf would leave its spawn point with the motion it
    // had elsewhere.
    dynamics->ClearLinearVelocity();
    dynamics->ClearAgularVelocity();
    dynamics->MoveTo(spawnPosition);
}

KELO_REGISTER_TYPE(Leaf)
    .Op("BurnAndRespawn", &Leaf::BurnAndRespawn)
    .Op("Freeze", &Leaf::Freeze)
    .Op("Defrost", &Leaf::Defrost)
    .Op("ReleaseByPortal", &Leaf::ReleaseByPortal)
    .Op("DestroySelf", &Leaf::DestroySelf)
    .Op("ReturnToSpawnPosition", &Leaf::ReturnToSpawnPosition);

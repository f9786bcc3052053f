/*
 * Declares the leaf that other game objects act on, with its state and the handles to its helper
 * components. Callers use the operations, which keep physics, look, sound and tail in step; the
 * accessors let them read the state or reach a helper directly.
 */
#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Sequences/Sequence.h"
#include "Game/Leaf/LeafRuntimeSetSO.h"

class LeafDynamics;
class LeafVisual;
class LeafAudio;
class LeafTail;

/// A leaf's state and the operations hazards, portals and the pit call on it.
class Leaf : public Engine::Behaviour {
public:
    // Initialize sets Default, and both Defrost and the end of a burn return to it. The two pit
    // values are set by the catch and by the collection that can follow.
    enum class State {
        Unset = 0,
        Default = 1,
        Burned = 2,
        Frozen = 3,
        CoughtByPitCatcher = 4,
        CollectedByPitCollector = 5
    };

    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override { Initialize(); }
    void OnDestroy() override;

    void Initialize();
    void BurnAndRespawn(float forceUpWhileBurning);
    void Freeze(float duration);
    void Defrost();
    void CaughtByPortalCatcher(Engine::Vec3 anchorDestination, float anchoringForce);
    void ReleaseByPortal();
    void CaughtByPitCatcher(Engine::Vec3 anchorDestination, float anchoringForce, float leafLifetime);
    void CollectedByPitCollector(Engine::Vec3 anchorDestination, float anchoringForce);
    // Destroys the whole game object after timeout seconds, not just this component.
    void DestroySelf(float timeout);
    void ScaleTo(float scale, float duration);
    void RestoreScale(float duration);
    void ReturnToSpawnPosition();

    State CurrentState() const { return state; }
    // Null when no dynamics component is assigned, so callers must check; the same goes for
    // Visual.
    LeafDynamics* Dynamics() const { return dynamics.Get(); }
    LeafVisual* Visual() const { return visual.Get(); }
    Engine::Vec3 SpawnPosition() const { return spawnPosition; }

    Engine::AssetRef<LeafRuntimeSetSO> leavesRuntimeSet;
    Engine::Handle<LeafDynamics> dynamics;
    Engine::Handle<LeafVisual> visual;
    Engine::Handle<LeafAudio> leafAudio;
    Engine::Handle<LeafTail> leafTail;

private:
    Engine::Sequence BurnAndRespawnSequence(float forceUpWhileBurning);

    // World position at Initialize, where a burned leaf reappears.
    Engine::Vec3 spawnPosition;
    // Stays Unset until OnCreate has run Initialize.
    State state = State::Unset;
};

#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Sequences/Sequence.h"
#include "Flow/SoundDatabaseSO.h"
#include "Game/Leaf/LeafRuntimeSetSO.h"
#include "ZelmLib/Core/EventSO.h"

/// The compost inside the pit: its surface rises with the share of leaves collected and is flushed
/// with a splash when Kelo jumps in.
class PitCompost : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    /// Heads the surface for the point p (0 empty .. 1 full) between the bottom anchor and the top.
    void SetTargetLevel(float p);
    void SetLevelPosition(Engine::Vec3 pos);
    /// Collected leaves over the level's leaves.
    float TotalProgress() const;
    /// Once per level; later calls do nothing.
    void Flush();

    bool Moving() const { return lerpToTargetPos; }
    bool Flushed() const { return flushed; }
    Engine::Vec3 TargetLevelPosition() const { return targetLevelPosition; }
    Engine::Vec3 TopPosition() const { return topPosition; }

    Engine::AssetRef<SoundDatabaseSO> soundDatabase;
    Engine::AssetRef<LeafRuntimeSetSO> leavesRuntimeSet;
    Engine::AssetRef<ZelmLib::Core::EventSO> leafCollected;
    Engine::AssetRef<ZelmLib::Core::EventSO> playerTriggeredExit;
    Engine::Handle<Engine::Transform> level;
    Engine::Handle<Engine::Transform> bottomAnchor;
    Engine::Handle<Engine::Transform> flushAnchor;
    float levellingSpeed = 1;

private:
    Engine::Sequence VibrateAfterFlush();

    Engine::Vec3 topPosition;
    Engine::Vec3 targetLevelPosition;
    bool lerpToTargetPos = false;
    bool flushed = false;
};

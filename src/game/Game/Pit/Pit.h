#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Game/Leaf/LeafRuntimeSetSO.h"
#include "ZelmLib/Core/EventSO.h"

/// The level's goal: counts the leaves its catcher takes, opens at three quarters of them (the lid
/// stops keeping Kelo out) and shows a golden mouth once every leaf is in.
class Pit : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;

    /// Leaves caught in the current level; read by the level and the dashboard.
    static inline int CollectedLeavesCount = 0;

    /// Counts one caught leaf; opens the pit and shows the completed mouth when due.
    void OnCatcherLeafCapture();
    /// The debug console's collect command: counts like real captures, beyond the total too.
    void AddFakeLeafCaptures(int fakeLeaves);
    void Open();
    void SetCompletedVisual();
    void PopMouthVisual();

    bool Opened() const { return opened_; }
    void SetOpened(bool opened) { opened_ = opened; }
    /// Negative once more than the threshold is in.
    int RemainingLeavesCountToUnlock() const;
    bool Unlocked() const { return RemainingLeavesCountToUnlock() <= 0; }
    bool AllLeavesCollected() const;
    int TotalLeavesCount() const { return leavesRuntimeSet ? leavesRuntimeSet->Count() : 0; }

    Engine::AssetRef<LeafRuntimeSetSO> leavesRuntimeSet;
    Engine::Handle<Engine::SpriteRenderer> visualMouth;
    Engine::AssetRef<Engine::Sprite> visualMouthOpened;
    Engine::AssetRef<Engine::Sprite> visualMouthOpenedCompleted;
    Engine::Handle<Engine::Collider2D> closureCollider;
    Engine::AssetRef<ZelmLib::Core::EventSO> leafCollected;

private:
    bool opened_ = false;
    Engine::Vec3 mouthScale_{1, 1, 1}; // the authored scale every pop returns to
};

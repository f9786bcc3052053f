#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/Archive.h"
#include "Flow/GameConfigSO.h"

class LevelSelect;

/// Places each walkthrough item's milestone halfway between its entry and the next.
class Milestones : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void SpawnMilestones(float levelEntrySpacing);

    Engine::Handle<LevelSelect> levelSelect;
    Engine::Handle<Engine::Transform> wrapper;
    Engine::AssetRef<GameConfigSO> gameConfig;
};

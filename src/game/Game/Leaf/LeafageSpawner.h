#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics2D/LayerMask.h"
#include "Engine/Reflection/Archive.h"
#include <string>

/// Scatters leaves around each of its child markers when the level is created.
class LeafageSpawner : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;

    Engine::Handle<Engine::Transform> parent;
    std::string leafPrefab;
    std::string leafPrefabVariation;
    Engine::LayerMask spawnOutOfLayers;
    int spawnedAmount = 5;
    int variationEveryNth = 9;

private:
    int indexer = 0;
};

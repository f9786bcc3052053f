#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Flow/LevelSO.h"
#include "Game/Camera/CameraConfinerController.h"
#include <string>

/// Says which level definition this scene is. The other references are the pieces a designer lays
/// out from the definition's authoring fields; play only reads the definition.
class LevelBuilder : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    /// Reports an authoring mistake of the scene at load, so it is caught before the level is played.
    void OnCreate() override;

    LevelSO* LevelDef() const { return levelDef.Get(); }
    /// The authoring message for this scene, or "" when the definition fits the scene's name.
    std::string AuthoringProblem(const std::string& sceneName) const;

    Engine::Handle<Engine::SpriteRenderer> backgroundRenderer;
    Engine::Handle<Engine::SpriteRenderer> groundRenderer;
    Engine::Handle<Engine::Transform> topBoundary;
    Engine::Handle<CameraConfinerController> confinerController;
    Engine::Handle<Engine::Transform> pit;
    Engine::AssetRef<LevelSO> levelDef;
};

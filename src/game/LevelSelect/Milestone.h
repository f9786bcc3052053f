#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/Animator.h"
#include "Engine/Render/TextMesh.h"
#include "Flow/GameConfigSO.h"
#include <string>

/// A signpost or trophy on the map; pops in a little out of step with the others.
class Milestone : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void Introduce();
    void Hide();
    void Deactivate();

    Engine::AssetRef<GameConfigSO> gameConfig;
    Engine::Handle<Engine::Animator> anim;
    std::string hideAnimTrigger = "Hide";
    std::string introduceAnimTrigger = "Introduce";
    Engine::Handle<Engine::TextMesh> label;
    bool whenLastLevelFinishedOnly = false;
};

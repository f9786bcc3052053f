#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/SpriteRenderer.h"
#include <vector>

/// A level's backdrop: shows one sprite of its list, picked at random when created.
class Background : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void SetBackground(Engine::Sprite* sprite);

    Engine::Handle<Engine::SpriteRenderer> visual;
    std::vector<Engine::AssetRef<Engine::Sprite>> visuals;
};

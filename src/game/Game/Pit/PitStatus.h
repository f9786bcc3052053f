#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/TextMesh.h"
#include "ZelmLib/Core/EventSO.h"

class Pit;

/// The sign above the pit: a bubble counting down the leaves still needed, then an arrow pointing
/// in, which turns golden once every leaf is in. It moves on one step per update.
class PitStatus : public Engine::Behaviour {
public:
    enum class Status { Bubble = 0, ArrowB = 1, ArrowC = 2 };

    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override { UpdateStatus(); }

    void UpdateStatus();
    Status CurrentStatus() const { return status; }

    Engine::AssetRef<ZelmLib::Core::EventSO> leafCollected;
    Engine::Handle<Pit> parentPit;
    Engine::Handle<Engine::Transform> bubble;
    Engine::Handle<Engine::TextMesh> countdown;
    Engine::Handle<Engine::Transform> arrow;
    Engine::Handle<Engine::SpriteRenderer> arrowVisualB;
    Engine::Handle<Engine::SpriteRenderer> arrowVisualC;
    Status status = Status::Bubble;
};

#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/Archive.h"

/// Marks the level's bottom edge for the pit's link (an authoring aid without run-time behaviour).
class Bounds : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override { ar("bottomBoundary", bottomBoundary); }

    Engine::Transform* Bottom() const { return bottomBoundary.Get(); }

    Engine::Handle<Engine::Transform> bottomBoundary;
};

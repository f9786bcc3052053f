#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Reflection/Archive.h"

/// Names the camera confiner's box so tools can draw it (an authoring aid without run-time behaviour).
class BoxConfinerVisualizer : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override { ar("col", col); }

    Engine::Handle<Engine::BoxCollider2D> col;
};

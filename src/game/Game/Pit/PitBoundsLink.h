#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Game/Scenery/Bounds.h"

/// Links the pit to the level's bounds object, so the level can be laid out around both.
class PitBoundsLink : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override { ar("worldBounds", worldBounds); }

    Engine::Handle<Bounds> worldBounds;
};

#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/Archive.h"
#include <cstdint>
#include <unordered_set>

class Pit;

/// The pit's mouth trigger: takes each leaf that enters it out of the wind, pulls it down and counts it.
class PitCatcher : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnTriggerBegin(Engine::Collider2D& other) override;

    float catchForce = 10;
    float leafLifetime = 0.5f;
    Engine::Handle<Pit> parentPit;
    Engine::Handle<Engine::Transform> anchor;

private:
    std::unordered_set<uint64_t> taken_; // the leaves already counted (their objects' ids)
};

#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/Archive.h"

class PitCollectorAudio;

/// The deeper trigger at the pit's bottom: takes over the leaves the catcher has caught.
class PitCollector : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnTriggerBegin(Engine::Collider2D& other) override;

    float collectionForce = 10;
    Engine::Handle<Engine::Transform> anchor;
    Engine::Handle<PitCollectorAudio> pitCollectorAudio;
};

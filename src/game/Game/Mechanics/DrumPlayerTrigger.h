#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"

class Drum;

/// The trigger on the drum skin that Kelo enters to be bounced.
class DrumPlayerTrigger : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnTriggerBegin(Engine::Collider2D& other) override;

    Engine::Handle<Drum> parentDrum;
};

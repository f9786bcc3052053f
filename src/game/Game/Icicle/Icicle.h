#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"

class IcicleAudio;

/// A hanging icicle: every leaf that touches it freezes for leafFreezeDuration seconds.
class Icicle : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnTriggerBegin(Engine::Collider2D& other) override;

    Engine::Handle<IcicleAudio> icicleAudio;
    float leafFreezeDuration = 2;
};

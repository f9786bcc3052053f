#pragma once
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Vec3.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Render/SpriteRenderer.h"

class Pipe;

/// One pipe of the set: blown by the airstream it sounds its tone on the set's source and
/// stretches up; it stops when the stream leaves or the blowing stops.
class PipeKey : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnTriggerBegin(Engine::Collider2D& other) override;
    void OnTriggerEnd(Engine::Collider2D& other) override;
    void OnPhysicsStep() override;

    void Trigger();
    void Release();
    void PlayingVisual();
    void StoppedVisual();

    bool KeyActive() const { return keyActive; }
    Engine::AudioClip* ToneClip() const { return toneClip.Get(); }

    Engine::Handle<Pipe> parentPipe;
    int airstreamLayer = 0;
    Engine::Handle<Engine::SpriteRenderer> visual;
    Engine::Vec3 visualScaleOnPlay{1, 1.25f, 1};
    float visualScalingDuration = 0.15f;
    Engine::AssetRef<Engine::AudioClip> toneClip;

private:
    bool IsAirstream(const Engine::Collider2D& other) const;
    bool keyActive = false;
};

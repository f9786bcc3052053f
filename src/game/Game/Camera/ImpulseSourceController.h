#pragma once
#include "Engine/CameraRig/ImpulseSource.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Game/Camera/ImpulseSourceManager.h"

/// Sits on the camera rig's impulse source and registers it in its manager.
class ImpulseSourceController : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;

    Engine::ImpulseSource* ImpulseSource() const { return impulseSource.Get(); }

    Engine::AssetRef<ImpulseSourceManager> manager;
    Engine::Handle<Engine::ImpulseSource> impulseSource;
};

#pragma once
#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Game/Camera/VCamManager.h"

/// Sits on the level's virtual camera and registers it in its manager.
class VCamController : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnCreate() override;

    Engine::VirtualCamera* VirtualCamera() const { return vCam.Get(); }
    /// The camera follows target from now on; null leaves it standing where it is.
    void SetTarget(Engine::Transform* target);

    Engine::AssetRef<VCamManager> manager;
    Engine::Handle<Engine::VirtualCamera> vCam;
};

/*
 * Hands itself to its manager when created, if one is set, and gives access to the virtual camera
 * it holds and to the target that camera follows.
 */
#pragma once
#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include "Game/VCamManager.h"

/// Sits on the level's virtual camera and registers it in its manager.
class VCamController : public Engine::Behaviour {
public:
    std::string TypeName() const override { return "VCamController"; }
    void Reflect(Engine::Archive& ar) override {
        ar("manager", manager);
        ar("vCam", vCam);
    }
    void OnCreate() override {
        if (manager) manager->RegisterController(this);
    }
    Engine::VirtualCamera* VirtualCamera() const { return vCam.Get(); }
    // Without a camera the call does nothing, and the target is not kept for later.
    void SetTarget(Engine::Transform* target) {
        if (vCam) vCam->SetFollow(target);
    }

    Engine::AssetRef<VCamManager> manager;
    Engine::Handle<Engine::VirtualCamera> vCam;
};

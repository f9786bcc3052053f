/*
 * Uses the virtual camera on its own object when none is authored, registers with the manager
 * asset, and passes follow targets on to that camera.
 */
#include "Game/Camera/VCamController.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(VCamController);

void VCamController::Reflect(Engine::Archive& ar) {
    ar("manager", manager);
    ar("vCam", vCam);
}

void VCamController::OnCreate() {
    if (!vCam) vCam.Reset(gameObject().GetComponent<Engine::VirtualCamera>());
    if (manager) manager->RegisterController(this);
}

void VCamController::SetTarget(Engine::Transform* target) {
    if (vCam) vCam->SetFollow(target);
}

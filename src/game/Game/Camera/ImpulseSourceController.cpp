/*
 * Uses the impulse source on its own object when none is authored, then registers with the manager
 * asset, through which other code can reach it.
 */
#include "Game/Camera/ImpulseSourceController.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE(ImpulseSourceController);

void ImpulseSourceController::Reflect(Engine::Archive& ar) {
    ar("manager", manager);
    ar("impulseSource", impulseSource);
}

void ImpulseSourceController::OnCreate() {
    if (!impulseSource) impulseSource.Reset(gameObject().GetComponent<Engine::ImpulseSource>());
    if (manager) manager->RegisterController(this);
}

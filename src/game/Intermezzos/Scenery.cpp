/*
 * Turns the proceed event into an animator trigger, listening only while the component is enabled.
 */
#include "Intermezzos/Scenery.h"
#include "Engine/Reflection/TypeRegistry.h"

KELO_REGISTER_TYPE_AS(Intermezzos::Scenery, "Scenery").Op("OnProceed", &Intermezzos::Scenery::OnProceed);

namespace Intermezzos {

void Scenery::Reflect(Engine::Archive& ar) {
    ar("proceed", proceed);
    ar("animator", animator);
    ar("proceedAnimTrigger", proceedAnimTrigger);
}

void Scenery::OnEnable() {
    if (proceed) proceed->RegisterAction(this, "Scenery.OnProceed", [this] { OnProceed(); });
}

// Uses the owner and name given in OnEnable; with another name the action would stay registered.
void Scenery::OnDisable() {
    if (proceed) proceed->UnregisterAction(this, "Scenery.OnProceed");
}

void Scenery::OnProceed() {
    if (animator) animator->SetTrigger(proceedAnimTrigger);
}

} // namespace Intermezzos

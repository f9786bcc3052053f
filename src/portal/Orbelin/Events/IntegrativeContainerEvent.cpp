/*
 * Places the hub on Pimlo's object; with no Pimlo instance the host is null, and EventHub drops
 * the operation with a warning.
 */
#include "Orbelin/Events/IntegrativeContainerEvent.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Orbelin/Core/Pimlo.h"

KELO_REGISTER_TYPE_AS(Orbelin::Events::IntegrativeContainerEvent, "IntegrativeContainerEvent");

namespace Orbelin::Events {

Engine::GameObject* IntegrativeContainerEvent::FrameworkObject() {
    auto* p = Orbelin::Core::Pimlo::Instance();
    return p ? &p->gameObject() : nullptr;
}

} // namespace Orbelin::Events

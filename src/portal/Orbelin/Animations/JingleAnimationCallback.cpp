/*
 * Relays the end event of the jingle's clip, registered as an operation by name, to the Jingle
 * that GetComponentInParent finds; when there is none, the event is dropped.
 */
#include "Orbelin/Animations/JingleAnimationCallback.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Orbelin/Animations/Jingle.h"

KELO_REGISTER_TYPE_AS(Orbelin::Animations::JingleAnimationCallback, "JingleAnimationCallback")
    .Op("JingleComplete_Callback", &Orbelin::Animations::JingleAnimationCallback::JingleComplete_Callback);

namespace Orbelin::Animations {

void JingleAnimationCallback::JingleComplete_Callback() {
    if (auto* j = gameObject().GetComponentInParent<Jingle>()) j->JingleComplete_Callback();
}

} // namespace Orbelin::Animations

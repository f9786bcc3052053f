#pragma once
#include "Engine/Core/Component.h"

namespace Orbelin::Animations {

/// On the animated child of the jingle: passes the clip's end event to the Jingle above it.
class JingleAnimationCallback : public Engine::Behaviour {
public:
    void JingleComplete_Callback();
};

} // namespace Orbelin::Animations

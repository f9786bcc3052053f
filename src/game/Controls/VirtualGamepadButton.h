#pragma once
#include "Engine/Core/Component.h"

namespace Input {

/// One on-screen pad button; Active while a touch is on it this frame.
class VirtualGamepadButton : public Engine::Behaviour {
public:
    bool Active = false;
};

} // namespace Input

#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"

namespace Input {
class VirtualGamepad;
}
class PlayerMovement;

/// Feeds the on-screen pad's vector into Kelo's movement every frame.
class PlayerVirtualGamepadBinder : public Engine::Behaviour {
public:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Engine::Handle<Input::VirtualGamepad> virtualGamepad;
    Engine::Handle<PlayerMovement> playerMovement;
    bool movement = false;
};

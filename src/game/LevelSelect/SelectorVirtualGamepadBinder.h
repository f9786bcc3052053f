#pragma once
#include "Controls/VirtualGamepad.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Reflection/Archive.h"

class SelectorController;

/// Hands each change of the on-screen pad's vector to the selector, as a change of the
/// level-selection action would be.
class SelectorVirtualGamepadBinder : public Engine::Behaviour {
public:
    void Reflect(Engine::Archive& ar) override;
    void OnFrame() override;

    Engine::Handle<Input::VirtualGamepad> virtualGamepad;
    Engine::Handle<SelectorController> selectorController;

private:
    Engine::Vec2 last_;
};

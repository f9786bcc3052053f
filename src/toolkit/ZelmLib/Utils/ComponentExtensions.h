#pragma once
#include "Engine/Core/Component.h"
#include <functional>

namespace ZelmLib {

class ComponentExtensions {
public:
    /// Runs callback once after `time` seconds of game time, as a sequence owned by the component;
    /// it never runs if the component is disabled, deactivated or destroyed first.
    static void Invoke(Engine::Component* component, std::function<void()> callback, float time);
};

} // namespace ZelmLib

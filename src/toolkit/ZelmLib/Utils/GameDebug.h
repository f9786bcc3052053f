#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"

namespace ZelmLib {

/// Tester buttons and callback lists reach scene restarts through this.
class GameDebug : public Engine::Behaviour {
public:
    /// Reloads the active scene by its build index.
    void RestartCurrentScene();
};

} // namespace ZelmLib

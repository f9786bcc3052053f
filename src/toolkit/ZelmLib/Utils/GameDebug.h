#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Reflection/Archive.h"
#include <string>

namespace ZelmLib {

/// Tester buttons and callback lists reach scene restarts through this.
class GameDebug : public Engine::Behaviour {
public:
    /// Reloads the active scene by its build index.
    void RestartCurrentScene();
    /// Loads a scene by its name (a placeholder screen's way on, a tester's shortcut).
    void LoadScene(const std::string& name);
};

} // namespace ZelmLib

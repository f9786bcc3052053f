#pragma once
#include <functional>

union SDL_Event;

namespace Engine {

/// Every platform event the window pumps, passed on to whoever listens (mouse, touch, gamepad, text
/// input, window changes). Keyboard keys also reach Engine::Keyboard directly.
class WindowEvents {
public:
    using Listener = std::function<void(const SDL_Event&)>;
    /// Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    static void Dispatch(const SDL_Event& e);
};

} // namespace Engine

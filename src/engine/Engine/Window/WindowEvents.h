#pragma once
#include <functional>

union SDL_Event;

namespace Engine {

/// The platform events the window pumps that are not input (window changes, the app's lifecycle),
/// passed on to whoever listens. Input events go to InputSystem alone, so each is applied once.
class WindowEvents {
public:
    using Listener = std::function<void(const SDL_Event&)>;
    /// Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    static void Dispatch(const SDL_Event& e);
};

} // namespace Engine

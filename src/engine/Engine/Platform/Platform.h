#pragma once
#include "Engine/Core/Event.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class PlatformBackend;

/// The device the game runs on: its kind, leaving the app, vibration, the back button and going to
/// the background and back. The engine and the game ask here; each platform answers through its
/// PlatformBackend (the desktop's is built on SDL). Secure storage is SecureStorage, beside this.
class Platform {
public:
    static bool Mobile();
    static bool WebGL();
    static bool Standalone();
    static void SetFlagsForTests(bool mobile, bool webGL, bool standalone);

    /// Sends the application to the background (on the desktop: minimises the window).
    static void SendToBackground();

    /// Vibrates the device (on the desktop: rumbles every rumble-capable gamepad); false when
    /// nothing vibrated.
    static bool Vibrate(int64_t milliseconds);
    /// An on/off pattern in milliseconds, off first; repeat is the index to loop from, -1 for none.
    static bool Vibrate(const std::vector<int64_t>& pattern, int repeat);

    /// True in the input frame the back button went down (Escape on the desktop, the phone's back
    /// button), false while it is held and after.
    static bool BackButtonPressed();

    /// Whether the app is in the foreground (on the desktop: its window is focused and shown).
    static bool InForeground();
    /// The window or the operating system reports the app going to the background or coming back.
    static void SetInForeground(bool inForeground);
    /// Raised with the new state when it changes.
    static Event<bool>& ForegroundChanged();

    /// The backend in use (the build's own unless one was installed).
    static PlatformBackend& Backend();
    /// Installs a backend (tests, a platform's start-up); null puts back the build's own. The
    /// platform flags follow the backend.
    static void SetBackend(std::unique_ptr<PlatformBackend> backend);
};

} // namespace Engine

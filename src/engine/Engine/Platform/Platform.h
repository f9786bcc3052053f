#pragma once

namespace Engine {

/// What kind of device the game runs on, and leaving the app. The desktop build answers
/// standalone; tests may switch the flags to exercise the phone and browser paths.
class Platform {
public:
    static bool Mobile() { return Flags().mobile; }
    static bool WebGL() { return Flags().webGL; }
    static bool Standalone() { return Flags().standalone; }
    static void SetFlagsForTests(bool mobile, bool webGL, bool standalone) { Flags() = {mobile, webGL, standalone}; }

    /// Sends the application to the background (on the desktop: minimises the window).
    static void SendToBackground();

private:
    struct PlatformFlags {
        bool mobile = false, webGL = false, standalone = true;
    };
    static PlatformFlags& Flags() {
        static PlatformFlags f;
        return f;
    }
};

} // namespace Engine

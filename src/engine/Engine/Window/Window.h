#pragma once
#include <string>

namespace Engine {

struct AppConfig;
class World;
class SdlRenderBackend;

/// The game's window (or, headless, an off-screen software target of the same size) and its event
/// pump. Installs itself into the main loop's services.
///
/// Keys go to Engine::Keyboard by SDL key name; every event also goes to WindowEvents listeners.
/// F11 and Alt+Enter toggle fullscreen. While the window is unfocused or minimised the game is paused
/// (Paused(); the main loop then advances no time) unless "runInBackground" is true in
/// settings/project.json.
class Window {
public:
    static bool Open(const AppConfig& config);
    static bool PollEvents();
    static void BeginFrame();
    static void Render(World& world);
    static void EndFrame();
    static bool Screenshot(const std::string& path);
    static bool ShouldRun() { return !Paused(); }
    static void Close();

    static bool IsOpen();
    static bool Headless();
    static bool Focused();
    static bool Minimised();
    /// Focus lost or minimised on desktop with running in the background not allowed.
    static bool Paused();
    static void SetRunInBackground(bool run);
    static void SetFullscreen(bool on);
    static void ToggleFullscreen();
    /// Sends the window to the background (the desktop form of "leave the app"); no-op headless.
    static void Minimise();
    static SdlRenderBackend* Backend();

    /// Adds the window's hooks to App::Services() (done once, from a static initialiser).
    static void Install();

private:
    static void RefreshSize();
};

} // namespace Engine

#pragma once
#include <string>

namespace Engine {

struct AppConfig;
class RenderBackend;
class SdlRenderBackend;

/// The game's window (or, headless, an off-screen software target of the same size), its event
/// pump, and the screen size it owns (Render/Screen). App::Frame calls it: PollEvents at the start
/// of a frame, BeginDrawing and Present at its end.
///
/// The pump keeps the window's own events (quit, focus, size, F11 and Alt+Enter for fullscreen) and
/// hands every input event to InputSystem, which translates it. Other platform events go to the
/// WindowEvents listeners. While the window is unfocused or minimised the game is paused (Paused();
/// the frame then advances no time) unless "runInBackground" is true in settings/project.json.
class Window {
public:
    static bool Open(const AppConfig& config);
    /// Pumps platform events; false when the player closed the game.
    static bool PollEvents();
    /// Starts drawing a frame: the target to draw into, or null when there is nothing to draw
    /// (no window, or minimised).
    static RenderBackend* BeginDrawing();
    /// Shows the frame drawn since BeginDrawing (windowed; keeps a copy first when a screenshot is
    /// wanted, the back buffer being undefined after present).
    static void Present();
    static bool Screenshot(const std::string& path);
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

private:
    static void RefreshSize();
};

} // namespace Engine

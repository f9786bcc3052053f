#pragma once
#include "Engine/App/AppConfig.h"
#include <string>
#include <vector>

namespace Engine {

/// The game's entry and its frame. Main parses the command line, then runs Init, Frame until it
/// returns false, and Shutdown; an outer loop that owns the frame (a browser's) calls the three
/// itself. Frame is the whole frame in its order, top to bottom: the modules do not hook into it.
class App {
public:
    static int Main(int argc, char** argv);
    /// Starts a run: settings, the build list, the window (or the off-screen target), input, audio
    /// and the start scene. Returns 0 when frames may run; otherwise the exit code, the reason printed
    /// (2 for bad input such as an unknown scene or an unwritable file, 1 for a failed start).
    static int Init(const AppConfig& config);
    /// Runs one frame. False when the run is over: the window was closed, Quit was asked for, or the
    /// frame count is reached (no frame is run then).
    static bool Frame();
    /// Ends the run: the screenshot, the world, the services. Returns the exit code.
    static int Shutdown();
    /// Frames run so far in this run.
    static long long FrameCount();

    static const AppConfig& Config();
    /// Asks the run to end after this frame (exit code 0).
    static void Quit();
    static bool QuitRequested();
    /// Parses arguments; returns false with a message on a bad flag or value.
    static bool ParseArguments(const std::vector<std::string>& args, AppConfig& out, std::string& error);
    static std::string Usage();
};

} // namespace Engine

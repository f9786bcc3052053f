#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class World;

/// What the command line asked for.
struct AppConfig {
    bool headless = false;
    std::string scene;           // start scene ("" = build index 0)
    long long frames = -1;       // quit after this many frames (-1 = run until closed)
    std::string inputFile;       // scripted input
    std::string recordFile;      // record live input
    std::string dataDir;         // preference store folder
    std::string assetsDir;       // asset folder ("" = the one beside the executable)
    std::string screenshotFile;  // write the last frame as PNG
    std::string logFile;
    unsigned seed = 0;
    bool seedSet = false;
    int windowWidth = 1280, windowHeight = 720;
    bool fullscreen = false;
};

/// Services the presentation modules plug into the main loop (window, input, audio, drawing).
/// Each is optional: with none set the loop still runs, headless and silent.
struct AppServices {
    /// Opens the window (or the off-screen target when headless). Returns false on failure.
    std::vector<std::function<bool(const AppConfig&)>> open;
    /// Pumps platform events at the start of a frame; returns false when the player closed the game.
    std::vector<std::function<bool()>> pollEvents;
    /// Runs after input is polled, before the world update (input devices latch their frame state here).
    std::vector<std::function<void()>> beginFrame;
    /// Draws the world.
    std::vector<std::function<void(World&)>> render;
    /// After drawing (audio update, end-of-frame device work).
    std::vector<std::function<void()>> endFrame;
    /// Writes the last drawn frame as PNG; returns false on failure.
    std::function<bool(const std::string&)> screenshot;
    /// Whether the game should advance time this frame (false while the window is unfocused or minimised).
    std::function<bool()> shouldRun;
    std::vector<std::function<void()>> close;
};

/// The game's entry: parses the command line, builds the world and runs the main loop.
class App {
public:
    static int Main(int argc, char** argv);
    static AppServices& Services();
    static const AppConfig& Config();
    /// Asks the loop to finish after this frame (exit code 0).
    static void Quit();
    static bool QuitRequested();
    /// Parses arguments; returns false with a message on a bad flag or value.
    static bool ParseArguments(const std::vector<std::string>& args, AppConfig& out, std::string& error);
    static std::string Usage();
};

} // namespace Engine

#pragma once
#include <string>

namespace Engine {

/// What the command line asked for.
struct AppConfig {
    bool headless = false;
    std::string scene;          // start scene ("" = build index 0)
    long long frames = -1;      // quit after this many frames (-1 = run until closed)
    std::string inputFile;      // scripted input
    std::string recordFile;     // record live input
    std::string dataDir;        // preference store folder
    std::string assetsDir;      // asset folder ("" = the one beside the executable)
    std::string screenshotFile; // write the last frame as PNG
    std::string logFile;
    unsigned seed = 0;
    bool seedSet = false;
    int windowWidth = 1280, windowHeight = 720;
    bool fullscreen = false;
    std::string portal;   // HOST:PORT of a portal to use instead of the configured hosts ("" = as configured)
    std::string portalCa; // a CA file the HTTP layer trusts instead of the system's
};

} // namespace Engine

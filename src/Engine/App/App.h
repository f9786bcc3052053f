#pragma once

namespace Engine {

/// The game's entry: parses the command line, builds the world and runs the main loop.
class App {
public:
    static int Main(int argc, char** argv);
};

} // namespace Engine

#include "Engine/App/App.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Assets/AssetLocation.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/ProjectSettings.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Scenes/SceneManager.h"
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

namespace Engine {

namespace {
AppConfig g_config;
bool g_quit = false;

bool ParseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    size_t used = 0;
    try {
        out = std::stoll(s, &used);
    } catch (...) {
        return false;
    }
    return used == s.size();
}
} // namespace

AppServices& App::Services() {
    static AppServices services;
    return services;
}

const AppConfig& App::Config() { return g_config; }
void App::Quit() { g_quit = true; }
bool App::QuitRequested() { return g_quit; }

std::string App::Usage() {
    return "Usage: kelo [options]\n"
           "  --headless          no window and no audio device; fixed frame time of 1/60 s\n"
           "  --scene NAME        start in this scene instead of the first of the build list\n"
           "  --frames N          quit after N frames (exit code 0)\n"
           "  --input FILE        play scripted input from FILE\n"
           "  --record FILE       record live input to FILE\n"
           "  --data-dir DIR      keep preferences in DIR\n"
           "  --assets DIR        load the game's assets from DIR (default: beside the executable)\n"
           "  --seed N            seed the random source\n"
           "  --log FILE          also write the log to FILE\n"
           "  --screenshot FILE   write the last frame as PNG\n"
           "  --window WxH        window or off-screen size (default 1280x720)\n"
           "  --fullscreen        start in fullscreen\n"
           "  --help              show this text\n";
}

bool App::ParseArguments(const std::vector<std::string>& args, AppConfig& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--scene") {
            if (!value(out.scene)) return false;
        } else if (a == "--frames") {
            long long n;
            if (!value(v)) return false;
            if (!ParseInt(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, not '" + v + "'";
                return false;
            }
            out.frames = n;
        } else if (a == "--input") {
            if (!value(out.inputFile)) return false;
        } else if (a == "--record") {
            if (!value(out.recordFile)) return false;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--assets") {
            if (!value(out.assetsDir)) return false;
            if (std::string problem = AssetLocation::Problem(out.assetsDir); !problem.empty()) {
                error = "--assets: " + problem;
                return false;
            }
        } else if (a == "--log") {
            if (!value(out.logFile)) return false;
        } else if (a == "--screenshot") {
            if (!value(out.screenshotFile)) return false;
        } else if (a == "--seed") {
            long long n;
            if (!value(v)) return false;
            if (!ParseInt(v, n) || n < 0 || n > 0xffffffffLL) {
                error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
                return false;
            }
            out.seed = static_cast<unsigned>(n);
            out.seedSet = true;
        } else if (a == "--window") {
            if (!value(v)) return false;
            auto x = v.find('x');
            long long w, h;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 ||
                h < 16 || w > 16384 || h > 16384) {
                error = "--window needs a size like 1280x720, not '" + v + "'";
                return false;
            }
            out.windowWidth = static_cast<int>(w);
            out.windowHeight = static_cast<int>(h);
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

int App::Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::cout << Usage();
            return 0;
        }
    }
    AppConfig config;
    std::string error;
    if (!ParseArguments(args, config, error)) {
        std::cerr << "kelo: " << error << "\n" << Usage();
        return 2;
    }
    g_config = config;
    g_quit = false;

    if (!config.logFile.empty() && !Log::OpenFile(config.logFile)) {
        std::cerr << "kelo: cannot write the log file '" << config.logFile << "'\n";
        return 2;
    }
    Random::SetSeed(config.seedSet ? config.seed : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

    const std::string assets = AssetLocation::Resolve(config.assetsDir, error);
    if (assets.empty()) {
        std::cerr << "kelo: " << error << "\n";
        return 1;
    }
    AssetDatabase::Get().SetRoots(assets, assets);
    Log::Info("Assets: " + assets);
    ProjectSettings::Get().Load(AssetDatabase::Get().FindFile("settings/project.json"));
    Time::Reset();
    Time::SetFixedDeltaTime(ProjectSettings::Get().FixedDeltaTime());
    SceneManager::LoadBuildList();

    std::string startScene = config.scene;
    if (startScene.empty()) {
        if (SceneManager::BuildList().empty()) {
            std::cerr << "kelo: the build list has no scenes\n";
            return 2;
        }
        startScene = SceneManager::BuildList().front();
    }
    if (!SceneManager::SceneExists(startScene)) {
        std::cerr << "kelo: no scene named '" << startScene << "'. Scenes:";
        for (auto& n : SceneManager::AvailableScenes()) std::cerr << " " << n;
        std::cerr << "\n";
        return 2;
    }

    ScriptedInput script;
    bool haveScript = false;
    if (!config.inputFile.empty()) {
        if (!script.LoadFile(config.inputFile, error)) {
            std::cerr << "kelo: " << error << "\n";
            return 2;
        }
        haveScript = true;
    }

    PreferenceStore::Open(config.dataDir);

    auto& services = Services();
    for (auto& open : services.open) {
        if (!open(config)) {
            std::cerr << "kelo: could not start (see the log)\n";
            for (auto& close : services.close) close();
            return 1;
        }
    }

    int exitCode = 0;
    {
        World world;
        world.MakeCurrent();
        SceneManager::Attach(world);
        if (!SceneManager::LoadSceneNow(startScene)) {
            std::cerr << "kelo: the scene '" << startScene << "' could not be loaded (see the log)\n";
            exitCode = 1;
        }

        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        const float headlessDt = 1.f / 60.f;
        long long frame = 0;
        while (exitCode == 0 && !g_quit && (config.frames < 0 || frame < config.frames)) {
            // Edges of the last frame end before this frame's events arrive.
            Keyboard::BeginFrame();
            bool keepRunning = true;
            for (auto& poll : services.pollEvents) keepRunning = poll() && keepRunning;
            if (!keepRunning) break;
            for (auto& begin : services.beginFrame) begin();
            if (haveScript) script.Deliver(frame);

            auto now = Clock::now();
            float real = std::chrono::duration<float>(now - last).count();
            last = now;
            float dt = config.headless ? headlessDt : real;
            bool running = !services.shouldRun || services.shouldRun();
            world.Update(running ? dt : 0.f, config.headless ? headlessDt : real);
            for (auto& render : services.render) render(world);
            for (auto& end : services.endFrame) end();
            world.EndFrame();
            ++frame;

            if (!config.headless && services.render.empty()) {
                // Nothing paces the loop (no window): do not spin a core.
                auto spent = Clock::now() - now;
                auto target = std::chrono::microseconds(16667);
                if (spent < target) std::this_thread::sleep_for(target - spent);
            }
        }

        if (!config.screenshotFile.empty()) {
            if (!services.screenshot) {
                Log::Error("Screenshot: no renderer is available to write " + config.screenshotFile);
                exitCode = exitCode ? exitCode : 1;
            } else if (!services.screenshot(config.screenshotFile)) {
                Log::Error("Screenshot: could not write " + config.screenshotFile);
                exitCode = exitCode ? exitCode : 1;
            }
        }
        world.Clear();
    }
    for (auto& close : services.close) close();
    Log::CloseFile();
    return exitCode;
}

} // namespace Engine

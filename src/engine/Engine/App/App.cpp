#include "Engine/App/App.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Assets/AssetLocation.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/ProjectSettings.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Net/Http.h"
#include "Engine/Physics2D/PhysicsDebugDraw.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/UI/UIRenderer.h"
#include "Engine/Window/Window.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

namespace Engine {

namespace {
using Clock = std::chrono::steady_clock;

AppConfig g_config;
bool g_quit = false;

/// One run between Init and Shutdown.
struct Run {
    std::unique_ptr<World> world;
    std::optional<ScriptedInput> script;
    long long frame = 0;
    Clock::time_point start, last;
    // Headless runs draw nothing, or only the last frame when a screenshot is wanted.
    enum class Drawing { EveryFrame, LastFrameOnly, Never } drawing = Drawing::EveryFrame;
    int exitCode = 0;
};
Run g_run;
constexpr float kHeadlessFrameTime = 1.f / 60.f;

/// Whether path can be written now, without leaving a file behind that was not there.
bool CanWrite(const std::string& path) {
    std::error_code ec;
    bool existed = std::filesystem::exists(path, ec);
    if (existed && std::filesystem::is_directory(path, ec)) return false;
    bool ok = static_cast<bool>(std::ofstream(path, std::ios::app | std::ios::binary));
    if (ok && !existed) std::filesystem::remove(path, ec);
    return ok;
}

enum class Parsed { Ok, NotWhole, TooLarge };

/// A whole decimal number; one with too many digits for the option is told apart from one that is no number.
Parsed ParseInt(const std::string& s, long long& out) {
    if (s.empty()) return Parsed::NotWhole;
    size_t used = 0;
    try {
        out = std::stoll(s, &used);
    } catch (const std::out_of_range&) {
        return Parsed::TooLarge;
    } catch (...) {
        return Parsed::NotWhole;
    }
    return used == s.size() ? Parsed::Ok : Parsed::NotWhole;
}
} // namespace

const AppConfig& App::Config() { return g_config; }
void App::Quit() { g_quit = true; }
bool App::QuitRequested() { return g_quit; }

std::string App::Usage() {
    return "Usage: kelo [options]\n"
           "  --headless          no window and no audio device; fixed frame time of 1/60 s;\n"
           "                      draws nothing but the last frame for --screenshot\n"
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
           "  --portal HOST:PORT  use this portal (network services on) instead of the configured one\n"
           "  --portal-ca FILE    trust the portal's certificate through this CA file\n"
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
            Parsed p = ParseInt(v, n);
            if (p == Parsed::TooLarge) {
                error = "--frames: '" + v + "' is too large";
                return false;
            }
            if (p != Parsed::Ok || n < 0) {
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
        } else if (a == "--portal") {
            if (!value(out.portal)) return false;
            auto colon = out.portal.rfind(':');
            std::string port = colon == std::string::npos ? "" : out.portal.substr(colon + 1);
            bool digits =
                !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos;
            if (colon == 0 || !digits || std::stoi(port) < 1 || std::stoi(port) > 65535 ||
                out.portal.find_first_of("/ ") != std::string::npos) {
                error = "--portal needs HOST:PORT, not '" + out.portal + "'";
                return false;
            }
        } else if (a == "--portal-ca") {
            if (!value(out.portalCa)) return false;
        } else if (a == "--log") {
            if (!value(out.logFile)) return false;
        } else if (a == "--screenshot") {
            if (!value(out.screenshotFile)) return false;
        } else if (a == "--seed") {
            long long n;
            if (!value(v)) return false;
            Parsed p = ParseInt(v, n);
            if (p == Parsed::TooLarge || (p == Parsed::Ok && n > 0xffffffffLL)) {
                error = "--seed: '" + v + "' is too large (at most 4294967295)";
                return false;
            }
            if (p != Parsed::Ok || n < 0) {
                error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
                return false;
            }
            out.seed = static_cast<unsigned>(n);
            out.seedSet = true;
        } else if (a == "--window") {
            if (!value(v)) return false;
            auto x = v.find('x');
            long long w = 0, h = 0;
            Parsed pw = x == std::string::npos ? Parsed::NotWhole : ParseInt(v.substr(0, x), w);
            Parsed ph = x == std::string::npos ? Parsed::NotWhole : ParseInt(v.substr(x + 1), h);
            if (pw != Parsed::NotWhole && ph != Parsed::NotWhole &&
                (pw == Parsed::TooLarge || ph == Parsed::TooLarge || w > 16384 || h > 16384)) {
                error = "--window: '" + v + "' is too large (at most 16384x16384)";
                return false;
            }
            if (pw != Parsed::Ok || ph != Parsed::Ok || w < 16 || h < 16) {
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
    if (int failed = Init(config)) return failed;
    while (Frame()) {}
    return Shutdown();
}

int App::Init(const AppConfig& config) {
    g_config = config;
    g_quit = false;
    g_run = Run{};
    if (!config.portalCa.empty()) Http::Settings().caFile = config.portalCa;

    if (!config.logFile.empty() && !Log::OpenFile(config.logFile)) {
        std::cerr << "kelo: cannot write the log file '" << config.logFile << "'\n";
        return 2;
    }
    // Found out now, not after the last frame of a long run.
    if (!config.screenshotFile.empty() && !CanWrite(config.screenshotFile)) {
        std::cerr << "kelo: cannot write the screenshot file '" << config.screenshotFile << "'\n";
        Log::CloseFile();
        return 2;
    }
    // A recording is written after the last frame: an unwritable one would lose the whole session.
    if (!config.recordFile.empty() && !CanWrite(config.recordFile)) {
        std::cerr << "kelo: cannot write the recording file '" << config.recordFile << "'\n";
        Log::CloseFile();
        return 2;
    }
    Random::SetSeed(config.seedSet ? config.seed : static_cast<uint32_t>(Clock::now().time_since_epoch().count()));

    std::string assetsError;
    const std::string assets = AssetLocation::Resolve(config.assetsDir, assetsError);
    if (assets.empty()) {
        std::cerr << "kelo: " << assetsError << "\n";
        Log::CloseFile();
        return 1;
    }
    AssetDatabase::Get().SetRoots(assets, assets);
    Log::Info("Assets: " + assets);
    // First use reads the settings from the roots just set; read again only if they were read
    // earlier from elsewhere (so a settings error is reported once).
    if (std::string settings = AssetDatabase::Get().FindFile("settings/project.json");
        ProjectSettings::Get().LoadedFrom() != settings)
        ProjectSettings::Get().Load(settings);
    Time::Reset();
    Time::SetFixedDeltaTime(ProjectSettings::Get().FixedDeltaTime());
    SceneManager::LoadBuildList();

    std::string startScene = config.scene;
    if (startScene.empty()) {
        if (SceneManager::BuildList().empty()) {
            std::cerr << "kelo: the build list has no scenes\n";
            Log::CloseFile();
            return 2;
        }
        startScene = SceneManager::BuildList().front();
    }
    if (!SceneManager::SceneExists(startScene)) {
        std::cerr << "kelo: no scene named '" << startScene << "'. Scenes:";
        for (auto& n : SceneManager::AvailableScenes()) std::cerr << " " << n;
        std::cerr << "\n";
        Log::CloseFile();
        return 2;
    }

    if (!config.inputFile.empty()) {
        std::string error;
        g_run.script.emplace();
        if (!g_run.script->LoadFile(config.inputFile, error)) {
            std::cerr << "kelo: " << error << "\n";
            g_run.script.reset();
            Log::CloseFile();
            return 2;
        }
    }

    PreferenceStore::Open(config.dataDir);

    if (config.headless) {
        bool screenshot = !config.screenshotFile.empty();
        g_run.drawing = screenshot ? Run::Drawing::LastFrameOnly : Run::Drawing::Never;
        Log::Info(screenshot ? "Headless: drawing only the last frame for the screenshot" : "Headless: not drawing");
    }
    if (!Window::Open(config)) {
        std::cerr << "kelo: could not start (see the log)\n";
        g_run.exitCode = 1;
        Shutdown();
        return 1;
    }
    InputSystem::Open(config);
    // No sound is no reason not to play: a missing device only warns.
    if (config.headless)
        AudioEngine::Get().UseNullBackend();
    else
        AudioEngine::Get().OpenDevice();

    g_run.world = std::make_unique<World>();
    g_run.world->MakeCurrent();
    SceneManager::Attach(*g_run.world);
    if (!SceneManager::LoadSceneNow(startScene)) {
        std::cerr << "kelo: the scene '" << startScene << "' could not be loaded (see the log)\n";
        g_run.exitCode = 1;
        Shutdown();
        return 1;
    }
    g_run.start = g_run.last = Clock::now();
    return 0;
}

bool App::Frame() {
    Run& run = g_run;
    if (!run.world || run.exitCode != 0 || g_quit || (g_config.frames >= 0 && run.frame >= g_config.frames))
        return false;
    World& world = *run.world;

    // Platform events: the window keeps its own (close, focus, size), input events wait for input.
    if (!Window::PollEvents()) return false;

    // Input: the devices take this frame's platform events, clearing the last frame's presses first,
    // then the script's events for this frame. The action maps follow each change as it is applied,
    // so their callbacks have all run before the first behaviour of the frame.
    InputSystem::BeginFrame();
    if (run.script) run.script->Deliver(run.frame);
#ifdef KELO_DEVELOPMENT_BUILD
    if (Keyboard::GetKeyDown("F9")) PhysicsDebugDraw::Toggle();
#endif

    // Network poll: requests in flight are polled here, on the main thread, so that their
    // callbacks run before the behaviours.
    Http::Poll();

    // Time: a fixed frame headless; the real time otherwise, and none while the window is paused.
    auto now = Clock::now();
    float real = std::chrono::duration<float>(now - run.last).count();
    run.last = now;
    if (g_config.headless) real = kHeadlessFrameTime;
    world.BeginFrame(Window::Paused() ? 0.f : real, real);

    world.RunFixedSteps(); // physics steps due, each with its physics-step calls and contacts
    world.RunBehaviours(); // first-frame calls of new components, then every-frame calls
    world.RunSequences();  // sequences waiting on the frame
    world.RunStage(FrameStage::Tweens);
    world.RunStage(FrameStage::Animation); // animators, then particle systems
    world.RunLateStage();                  // late-frame calls, after everything has moved
    world.RunStage(FrameStage::CameraRig); // the live virtual camera writes the camera
    world.RunStage(FrameStage::Audio);     // sound positions, with the frame's final volumes

    // Drawing, then present (headless: only the screenshot's frame, the last one).
    bool lastFrame = g_quit || (g_config.frames >= 0 && run.frame == g_config.frames - 1);
    if (run.drawing == Run::Drawing::EveryFrame || (run.drawing == Run::Drawing::LastFrameOnly && lastFrame)) {
        if (RenderBackend* target = Window::BeginDrawing()) {
            world.System<RenderSystem>().Render(*target); // every camera by depth, then the debug lines
            UIRenderer::Draw(world, *target);             // the screen-space canvases over the world
            // [Slot] Console overlay: drawn here, above every canvas. Empty until the game has one.
        }
        Window::Present();
    }

    world.EndFrame(); // deferred destroys, then a pending scene change
    ++run.frame;
    return true;
}

int App::Shutdown() {
    Run& run = g_run;
    int exitCode = run.exitCode;
    Http::CancelAll(); // answers after the last frame have nobody to hear them
    if (run.world && g_config.headless && run.frame > 0) {
        // The loop's own speed, start-up and scene loading left out (benchmarks and checks read it).
        double seconds = std::chrono::duration<double>(Clock::now() - run.start).count();
        char line[160];
        std::snprintf(line, sizeof line, "Headless: %lld frames in %.3f s (%.0f frames/s, %.0fx real time)", run.frame,
                      seconds, run.frame / std::max(seconds, 1e-9),
                      run.frame * kHeadlessFrameTime / std::max(seconds, 1e-9));
        Log::Info(line);
    }
    if (run.world) {
        if (!g_config.screenshotFile.empty()) {
            if (!Window::Screenshot(g_config.screenshotFile)) {
                Log::Error("Screenshot: could not write " + g_config.screenshotFile);
                exitCode = exitCode ? exitCode : 1;
            }
        }
        run.world->Clear();
        run.world.reset();
    }
    InputSystem::Close();
    AudioEngine::Get().Close();
    Window::Close();
    Log::CloseFile();
    run = Run{};
    return exitCode;
}

long long App::FrameCount() { return g_run.frame; }

} // namespace Engine

/*
 * Owns the SDL window, its renderer and the drawing backend, all kept in the single state g. Open
 * takes one of three paths: headless without a target, headless with an off-screen surface, or a
 * real window; later calls tell these apart by the flags and by which pointers are null.
 * PollEvents turns window events into the focus and minimised flags that Paused and BeginDrawing
 * read. Close releases everything and resets g, after which Open can start afresh.
 */
#include "Engine/Window/Window.h"
#include "Engine/App/AppConfig.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/ProjectSettings.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Render/Graphics.h"
#include "Engine/Render/Screen.h"
#include "Engine/Render/SdlRenderBackend.h"
#include "Engine/Window/WindowEvents.h"
#include <SDL.h>
#include <SDL_image.h>
#include <memory>

namespace Engine {

namespace {
// When headless, window and renderer stay null, and backend exists only if a screenshot is wanted.
struct State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderBackend> backend;
    bool headless = false, focused = true, minimised = false, runInBackground = false;
    bool capture = false; // keep each frame for the screenshot
    bool open = false;
    // These record what Close has to shut down again, so it also works after an Open that stopped
    // halfway.
    bool videoStarted = false, imageStarted = false;
};
State g;
} // namespace

bool Window::IsOpen() { return g.open; }
bool Window::Headless() { return g.headless; }
bool Window::Focused() { return g.focused; }
bool Window::Minimised() { return g.minimised; }
// A headless run never pauses, as it has no window whose focus could matter.
bool Window::Paused() { return !g.headless && !g.runInBackground && (!g.focused || g.minimised); }
void Window::SetRunInBackground(bool run) { g.runInBackground = run; }
SdlRenderBackend* Window::Backend() { return g.backend.get(); }

bool Window::Open(const AppConfig& config) {
    if (g.open) return true;
    // Set before the steps that can fail: until Close resets it, any further Open returns true at
    // once without trying again.
    g.open = true;
    g.headless = config.headless;
    g.capture = !config.screenshotFile.empty();
    g.runInBackground = ProjectSettings::Get().RunInBackground();
    // IMG_Init returns the set of formats that are ready, so the PNG bit is tested. Without it the
    // game goes on with a warning.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        Log::Warning(std::string("Window: PNG support: ") + IMG_GetError());
    g.imageStarted = true;
    // SDL applies this hint when a texture is created, so it has to be set before any texture is.
    // The value 1 asks for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");

    int w = config.windowWidth, h = config.windowHeight;
    if (g.headless) {
        Screen::SetSize(w, h);
        Screen::SetDpiScale(1);
        // Nothing is drawn without a screenshot to take: no target, and textures are not uploaded.
        if (!g.capture) return true;
        // No display needed: a software renderer draws into a plain surface.
        g.backend.reset(SdlRenderBackend::CreateOffscreen(w, h));
        if (!g.backend) return false;
        Graphics::SetBackend(g.backend.get());
        return true;
    }

    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Window: cannot start video: ") + SDL_GetError());
        return false;
    }
    g.videoStarted = true;
    // Keeps a fullscreen window on screen when the focus moves elsewhere, instead of letting SDL
    // minimise it.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    g.window = SDL_CreateWindow("Kelo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!g.window) {
        Log::Error(std::string("Window: cannot create the window: ") + SDL_GetError());
        return false;
    }
    // With vsync, SDL_RenderPresent waits for the display and so paces the frames. The software
    // fallback below is created without that flag.
    g.renderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!g.renderer) {
        Log::Warning(std::string("Window: no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        g.renderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!g.renderer) {
        Log::Error(std::string("Window: cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    g.backend = std::make_unique<SdlRenderBackend>(g.renderer);
    Screen::SetFullScreenFlag(config.fullscreen);
    RefreshSize();
    Graphics::SetBackend(g.backend.get());
    return true;
}

// The renderer's output is measured in pixels, the window in SDL's own units, and they differ on
// high-DPI displays: 1600 pixels for a window 800 wide give a scale of 2. A width of zero gives 1
// rather than a division by zero.
void Window::RefreshSize() {
    if (!g.renderer || !g.window) return;
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(g.renderer, &dw, &dh);
    SDL_GetWindowSize(g.window, &ww, &wh);
    Screen::SetSize(dw, dh);
    Screen::SetDpiScale(ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.f);
}

void Window::SetFullscreen(bool on) {
    if (!g.window) return;
    if (SDL_SetWindowFullscreen(g.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Window: fullscreen change failed: ") + SDL_GetError());
        // The flag in Screen stays as it was, so the next ToggleFullscreen still starts from the
        // mode that is really shown.
        return;
    }
    Screen::SetFullScreenFlag(on);
    RefreshSize();
}

void Window::ToggleFullscreen() { SetFullscreen(!Screen::FullScreen()); }

void Window::Minimise() {
    if (g.window) SDL_MinimizeWindow(g.window);
}

bool Window::PollEvents() {
    if (g.headless || !g.videoStarted) return true;
    bool keepRunning = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        // Quitting only clears the result. The loop still drains the queue, and the quit event
        // itself goes neither to the input nor to the listeners.
        case SDL_QUIT: keepRunning = false; continue;
        case SDL_KEYDOWN:
            // The window's own shortcuts; the game never sees these presses.
            if (!e.key.repeat &&
                (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                // Only the first press gets here; the repeats of a held key would flip the mode
                // back and forth, so they go on to the input system.
                ToggleFullscreen();
                continue;
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: g.focused = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: g.focused = false; break;
            case SDL_WINDOWEVENT_MINIMIZED: g.minimised = true; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                g.minimised = false;
                RefreshSize();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: RefreshSize(); break;
            default: break;
            }
            // Runs after the flags are updated, because the foreground state needs both: a focused
            // but minimised window is not in front.
            Platform::SetInForeground(g.focused && !g.minimised);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERFOREGROUND: Platform::SetInForeground(e.type == SDL_APP_DIDENTERFOREGROUND); break;
        default: break;
        }
        // Window events get here too, as their breaks only leave the switch. Listeners therefore
        // see them after the flags and the screen size are up to date.
        if (!InputSystem::QueueEvent(e)) WindowEvents::Dispatch(e);
    }
    return keepRunning;
}

RenderBackend* Window::BeginDrawing() {
    if (!g.backend) return nullptr;
    // The backend begins its frame even when the checks below then refuse the drawing.
    g.backend->BeginFrame();
    if (g.minimised || Screen::Width() <= 0 || Screen::Height() <= 0) return nullptr;
    return g.backend.get();
}

void Window::Present() {
    // Headless there is no screen to show the frame on; it stays in the off-screen surface for
    // Screenshot to save.
    if (!g.backend || g.headless) return;
    if (g.capture) g.backend->CaptureFrame();
    SDL_RenderPresent(g.renderer);
    // Minimised windows may not wait for vsync; do not spin a core.
    if (g.minimised) SDL_Delay(16);
}

bool Window::Screenshot(const std::string& path) {
    if (!g.backend) return false;
    bool ok = g.backend->SavePng(path);
    if (ok) Log::Info("Screenshot written to " + path);
    return ok;
}

void Window::Close() {
    // The order matters: Graphics lets go of the backend before it is destroyed, the backend goes
    // before the renderer it draws through, and the renderer before its window.
    Graphics::SetBackend(nullptr);
    g.backend.reset();
    if (g.renderer) SDL_DestroyRenderer(g.renderer);
    if (g.window) SDL_DestroyWindow(g.window);
    g.renderer = nullptr;
    g.window = nullptr;
    if (g.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    g.videoStarted = false;
    if (g.imageStarted) IMG_Quit();
    g = State{};
}

} // namespace Engine

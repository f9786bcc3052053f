/*
 * Carries SDL events to the keyboard, mouse, touch and gamepad state. QueueEvent only stores
 * events; BeginFrame starts the new frame on the devices and then runs the stored events through
 * HandleEvent, which turns keys, text, pointers and gamepad input into a ScriptedInputEvent for
 * Apply. Apply records live events and passes them to the device classes, so a scripted event
 * takes the same path as a real one. Pointer positions travel as fractions with y from the top.
 * Open starts recording and gamepad support, and Close ends both.
 */
#include "Engine/Input/InputSystem.h"
#include "Engine/App/AppConfig.h"
#include "Engine/Core/Log.h"
#include "Engine/Input/Gamepad.h"
#include "Engine/Input/InputActionAsset.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Input/Mouse.h"
#include "Engine/Input/Touch.h"
#include "Engine/Render/Screen.h"
#include <SDL.h>
#include <algorithm>
#include <map>
#include <vector>

namespace Engine {

namespace {
// Stays at -1 until the first BeginFrame, which makes it 0.
long long g_frame = -1;
std::vector<SDL_Event> g_queue;
std::map<SDL_FingerID, int> g_fingers; // platform finger → small id, so recordings stay readable
std::map<SDL_JoystickID, SDL_GameController*> g_controllers;
bool g_controllerSubsystem = false;

// Returns the id of a known finger; a new one gets the lowest free id, or -1 when create is false.
// With ids 0 and 2 in use, 0 is found taken, 1 is free, and the break leaves before id is raised
// again.
int FingerIndex(SDL_FingerID f, bool create) {
    auto it = g_fingers.find(f);
    if (it != g_fingers.end()) return it->second;
    if (!create) return -1;
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [k, v] : g_fingers)
            if (v == id) taken = true;
        if (!taken) break;
    }
    g_fingers[f] = id;
    return id;
}

// The result divides event coordinates, so a window that is gone or reports no size falls back to
// the screen size.
Vec2 WindowSize(Uint32 windowId) {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(w, &ww, &wh);
            if (ww > 0 && wh > 0) return {static_cast<float>(ww), static_cast<float>(wh)};
        }
    return InputSystem::ScreenSize();
}

int MouseButtonIndex(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}
} // namespace

void InputSystem::BeginFrame() {
    Keyboard::BeginFrame();
    Mouse::BeginFrame();
    Touch::BeginFrame();
    Gamepad::BeginFrame();
    // Raised before the events are handled, so that they are recorded under the frame that applies
    // them.
    ++g_frame;
    // Taken out first: an event queued during handling goes into the emptied g_queue and waits for
    // the next frame, leaving this loop's vector untouched.
    auto queued = std::move(g_queue);
    g_queue.clear();
    for (auto& e : queued) HandleEvent(e);
    DeviceChanged(); // lifted fingers left
}

void InputSystem::Reset() {
    Keyboard::Reset();
    Mouse::Reset();
    Touch::Reset();
    Gamepad::Reset();
    g_queue.clear();
    g_fingers.clear();
    // The next BeginFrame counts from 0 again. Open controllers are kept.
    g_frame = -1;
    DeviceChanged();
}

void InputSystem::DeviceChanged() { InputActionAsset::EvaluateAll(); }

Vec2 InputSystem::ScreenSize() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }
Vec2 InputSystem::FromScreenFraction(float fx, float fy) {
    Vec2 s = ScreenSize();
    // Fractions count y from the top, screen positions from the bottom: on 1920 by 1080, (0.25,
    // 0.25) becomes (480, 810).
    return {fx * s.x, (1.f - fy) * s.y};
}

InputRecorder& InputSystem::Recorder() {
    static InputRecorder r;
    return r;
}
long long InputSystem::Frame() { return g_frame; }

void InputSystem::Apply(const ScriptedInputEvent& e, bool live) {
    // Stored under the current frame; a call with live false is not recorded.
    if (live) Recorder().Record(e, g_frame);
    switch (e.kind) {
    case ScriptedInputEvent::Kind::Key: Keyboard::SetKey(e.name, e.down); break;
    case ScriptedInputEvent::Kind::Text: Keyboard::OnText(e.name); break;
    case ScriptedInputEvent::Kind::GamepadAxis: Gamepad::OnAxis(e.pad, e.name, e.value); break;
    case ScriptedInputEvent::Kind::GamepadButton: Gamepad::OnButton(e.pad, e.name, e.down); break;
    case ScriptedInputEvent::Kind::Pointer: {
        Vec2 pos = FromScreenFraction(e.x, e.y);
        if (e.device == "mouse") {
            // Moves first, so a button change happens with the mouse already at the event's
            // position.
            Mouse::OnMove(pos);
            if (e.name == "down") Mouse::OnButton(e.button, true);
            if (e.name == "up") Mouse::OnButton(e.button, false);
        } else if (e.name == "down") {
            Touch::OnDown(e.pointerId, pos);
        } else if (e.name == "move") {
            Touch::OnMove(e.pointerId, pos);
        } else {
            Touch::OnUp(e.pointerId, pos);
        }
        break;
    }
    }
}

bool InputSystem::QueueEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: g_queue.push_back(e); return true;
    default: return false;
    }
}

void InputSystem::HandleEvent(const SDL_Event& e) {
    ScriptedInputEvent ev;
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key sends SDL_KEYDOWN again and again; only the real press and release count.
        if (e.key.repeat) return;
        ev.kind = ScriptedInputEvent::Kind::Key;
        ev.down = e.type == SDL_KEYDOWN;
        // The platform back button is Escape, as on desktop.
        if (e.key.keysym.sym == SDLK_AC_BACK || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
            ev.name = "Escape";
        } else {
            ev.name = SDL_GetKeyName(e.key.keysym.sym);
            // A key symbol without a name falls back to the name of the physical key; with
            // neither, the event is ignored.
            if (ev.name.empty()) ev.name = SDL_GetScancodeName(e.key.keysym.scancode);
        }
        if (ev.name.empty()) return;
        break;
    }
    case SDL_TEXTINPUT:
        ev.kind = ScriptedInputEvent::Kind::Text;
        ev.name = e.text.text;
        break;
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) return; // touches are reported as touches
        Vec2 size = WindowSize(e.motion.windowID);
        ev.kind = ScriptedInputEvent::Kind::Pointer;
        ev.device = "mouse";
        ev.name = "move";
        // Pixels become a fraction of the window, 480 of 1920 giving 0.25, so a recording does not
        // depend on the window's size.
        ev.x = e.motion.x / size.x;
        ev.y = e.motion.y / size.y;
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        int b = MouseButtonIndex(e.button.button);
        if (b < 0) return;
        Vec2 size = WindowSize(e.button.windowID);
        ev.kind = ScriptedInputEvent::Kind::Pointer;
        ev.device = "mouse";
        ev.name = e.type == SDL_MOUSEBUTTONDOWN ? "down" : "up";
        ev.button = b;
        ev.x = e.button.x / size.x;
        ev.y = e.button.y / size.y;
        break;
    }
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
        Mouse::OnWheel(static_cast<float>(e.wheel.y));
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return; // the mouse is reported as the mouse
        // Only a touch down may create an id, so a move or lift of an unknown finger is ignored.
        int id = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) return;
        // The id is already held in a local, so it can be freed here for the next finger.
        if (e.type == SDL_FINGERUP) g_fingers.erase(e.tfinger.fingerId);
        ev.kind = ScriptedInputEvent::Kind::Pointer;
        ev.device = "touch";
        ev.name = e.type == SDL_FINGERDOWN ? "down" : e.type == SDL_FINGERUP ? "up" : "move";
        ev.pointerId = id;
        ev.x = e.tfinger.x;
        ev.y = e.tfinger.y;
        break;
    }
    case SDL_CONTROLLERDEVICEADDED: {
        SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
        if (!gc) {
            Log::Warning(std::string("Input: cannot open a gamepad: ") + SDL_GetError());
            return;
        }
        // For an added device SDL gives a device index, but later events carry the instance id, so
        // the map is keyed by the latter.
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
        g_controllers[id] = gc;
        const char* name = SDL_GameControllerName(gc);
        Gamepad::OnConnected(id, name ? name : "Gamepad");
        return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = g_controllers.find(e.cdevice.which);
        if (it != g_controllers.end()) {
            SDL_GameControllerClose(it->second);
            g_controllers.erase(it);
        }
        Gamepad::OnDisconnected(e.cdevice.which);
        return;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
        if (!name) return;
        ev.kind = ScriptedInputEvent::Kind::GamepadAxis;
        ev.name = name;
        ev.pad = e.caxis.which;
        // SDL axes run from -32768 to 32767, so the lowest value lands just below -1 and is
        // clamped.
        ev.value = std::clamp(e.caxis.value / 32767.f, -1.f, 1.f);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        if (!name) return;
        ev.kind = ScriptedInputEvent::Kind::GamepadButton;
        ev.name = name;
        ev.pad = e.cbutton.which;
        ev.down = e.type == SDL_CONTROLLERBUTTONDOWN;
        break;
    }
    default: return;
    }
    Apply(ev, true);
}

void InputSystem::Open(const AppConfig& config) {
    if (!config.recordFile.empty()) Recorder().Start(config.recordFile);
    // The flag keeps a second Open from starting the subsystem again, as Close quits it only once.
    if (!config.headless && !g_controllerSubsystem) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            g_controllerSubsystem = true;
        else
            Log::Warning(std::string("Input: no gamepad support: ") + SDL_GetError());
    }
}

void InputSystem::Close() {
    std::string error;
    if (!Recorder().Stop(error)) Log::Error("Input: " + error);
    // Controllers are closed while their subsystem is still running.
    for (auto& [id, gc] : g_controllers) SDL_GameControllerClose(gc);
    g_controllers.clear();
    if (g_controllerSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_controllerSubsystem = false;
}

bool InputSystem::Rumble(float strength, int milliseconds) {
    if (milliseconds <= 0) return false;
    // A strength of 0.5 gives 32767.5, cut to 32767 of 65535; both motors get this level.
    Uint16 level = static_cast<Uint16>(std::clamp(strength, 0.f, 1.f) * 0xFFFF);
    bool any = false;
    for (auto& [id, gc] : g_controllers) {
        if (!gc || !SDL_GameControllerHasRumble(gc)) continue;
        // SDL returns 0 on success, so one controller that accepts is enough for true.
        if (SDL_GameControllerRumble(gc, level, level, static_cast<Uint32>(milliseconds)) == 0) any = true;
    }
    return any;
}

} // namespace Engine

/*
 * Holds the one mouse's position, buttons, wheel sum and presence in g_mouse, which the On
 * functions write and the queries read. Button edges and scroll last until BeginFrame; position,
 * held buttons and presence carry over.
 */
#include "Engine/Input/Mouse.h"
#include "Engine/Input/InputSystem.h"

namespace Engine {

namespace {
struct MouseState {
    Vec2 position;
    bool held[3] = {}, down[3] = {}, up[3] = {};
    float scroll = 0;
    bool present = false;
};
MouseState g_mouse;
// Guards the three-element arrays: queries answer false for other buttons and OnButton drops them.
bool Valid(int b) { return b >= 0 && b < 3; }
} // namespace

Vec2 Mouse::Position() { return g_mouse.position; }
bool Mouse::GetButton(int b) { return Valid(b) && g_mouse.held[b]; }
bool Mouse::GetButtonDown(int b) { return Valid(b) && g_mouse.down[b]; }
bool Mouse::GetButtonUp(int b) { return Valid(b) && g_mouse.up[b]; }
float Mouse::Scroll() { return g_mouse.scroll; }
bool Mouse::Present() { return g_mouse.present; }

void Mouse::OnMove(Vec2 position) {
    g_mouse.present = true;
    // Presence is set before this return, so a move onto the stored position still counts as a
    // mouse.
    if (g_mouse.position == position) return;
    g_mouse.position = position;
    InputSystem::DeviceChanged();
}

void Mouse::OnButton(int b, bool down) {
    if (!Valid(b)) return;
    g_mouse.present = true;
    if (down == g_mouse.held[b]) return;
    (down ? g_mouse.down : g_mouse.up)[b] = true;
    g_mouse.held[b] = down;
    InputSystem::DeviceChanged();
}

void Mouse::OnWheel(float delta) {
    g_mouse.present = true;
    // Several wheel events in a frame add up: 1, 1 and -0.5 read as 1.5.
    g_mouse.scroll += delta;
}

void Mouse::BeginFrame() {
    for (int b = 0; b < 3; ++b) g_mouse.down[b] = g_mouse.up[b] = false;
    g_mouse.scroll = 0;
}

void Mouse::Reset() { g_mouse = MouseState{}; }

} // namespace Engine

/*
 * Platform events write axis and button state into a list of pads, and reads look up the pad whose
 * id is g_current. An event that changes a value, or a pad coming or going, then tells
 * InputSystem. Button edges build up from events until BeginFrame clears them, so it has to run
 * before the new frame's events arrive.
 */
#include "Engine/Input/Gamepad.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/Keyboard.h"
#include <algorithm>
#include <cmath>
#include <map>

namespace Engine {

namespace {
struct ButtonState {
    bool held = false, down = false, up = false;
};
struct Pad {
    int id = 0;
    std::string name;
    std::map<std::string, float> axes;
    std::map<std::string, ButtonState> buttons;
};
std::vector<Pad> g_pads; // in connection order
int g_current = -1;      // pad id

Pad* FindPad(int id) {
    for (auto& p : g_pads)
        if (p.id == id) return &p;
    return nullptr;
}
Pad* Current() { return FindPad(g_current); }
// Axis and button events may name an unknown pad, which is then added under a default name. The
// reference holds only until g_pads next grows or shrinks.
Pad& Ensure(int id) {
    if (Pad* p = FindPad(id)) return *p;
    g_pads.push_back(Pad{id, "Gamepad", {}, {}});
    return g_pads.back();
}
// Negates y so that up is positive. The dead zone tests the length of the vector, not each axis,
// so direction is kept: a length of 0.5625 becomes (0.5625 - 0.125) / 0.875 = 0.5.
Vec2 Stick(const char* x, const char* y) {
    Vec2 v{Gamepad::Axis(x), -Gamepad::Axis(y)};
    float len = v.Length();
    if (len < Gamepad::kStickDeadZone) return {};
    // Rescale so the stick reads 0 at the edge of the dead zone and 1 at full tilt.
    float scaled = std::min(1.f, (len - Gamepad::kStickDeadZone) / (1.f - Gamepad::kStickDeadZone));
    return v * (scaled / len);
}
} // namespace

bool Gamepad::Connected() { return Current() != nullptr; }
int Gamepad::Count() { return static_cast<int>(g_pads.size()); }
std::string Gamepad::CurrentName() { return Current() ? Current()->name : std::string(); }

float Gamepad::Axis(const std::string& axis) {
    Pad* p = Current();
    if (!p) return 0;
    auto it = p->axes.find(Keyboard::Normalise(axis));
    return it == p->axes.end() ? 0.f : it->second;
}
Vec2 Gamepad::LeftStick() { return Stick("leftx", "lefty"); }
Vec2 Gamepad::RightStick() { return Stick("rightx", "righty"); }
Vec2 Gamepad::Dpad() {
    // Opposite directions held together cancel to 0.
    return {(GetButton("dpright") ? 1.f : 0.f) - (GetButton("dpleft") ? 1.f : 0.f),
            (GetButton("dpup") ? 1.f : 0.f) - (GetButton("dpdown") ? 1.f : 0.f)};
}

static const ButtonState* FindButton(const std::string& b) {
    Pad* p = Current();
    if (!p) return nullptr;
    auto it = p->buttons.find(Keyboard::Normalise(b));
    return it == p->buttons.end() ? nullptr : &it->second;
}
bool Gamepad::GetButton(const std::string& b) {
    auto* s = FindButton(b);
    return s && s->held;
}
bool Gamepad::GetButtonDown(const std::string& b) {
    auto* s = FindButton(b);
    return s && s->down;
}
bool Gamepad::GetButtonUp(const std::string& b) {
    auto* s = FindButton(b);
    return s && s->up;
}

void Gamepad::OnConnected(int pad, const std::string& name) {
    Ensure(pad).name = name.empty() ? "Gamepad" : name;
    g_current = pad;
    InputSystem::DeviceChanged();
}

void Gamepad::OnDisconnected(int pad) {
    std::erase_if(g_pads, [pad](const Pad& p) { return p.id == pad; });
    // Falls back to the last pad in the list, or to -1, which Current() turns into null.
    if (g_current == pad) g_current = g_pads.empty() ? -1 : g_pads.back().id;
    InputSystem::DeviceChanged();
}

void Gamepad::OnAxis(int pad, const std::string& axis, float value) {
    Pad& p = Ensure(pad);
    float& a = p.axes[Keyboard::Normalise(axis)];
    value = std::clamp(value, -1.f, 1.f);
    g_current = pad;
    // The pad has already become current, so even a repeated value switches reads to it.
    if (a == value) return;
    a = value;
    InputSystem::DeviceChanged();
}

void Gamepad::OnButton(int pad, const std::string& button, bool down) {
    Pad& p = Ensure(pad);
    auto& b = p.buttons[Keyboard::Normalise(button)];
    g_current = pad;
    // A repeated event sets no second edge. A press and release within one frame leaves both down
    // and up set, with held false.
    if (b.held == down) return;
    (down ? b.down : b.up) = true;
    b.held = down;
    InputSystem::DeviceChanged();
}

void Gamepad::BeginFrame() {
    for (auto& p : g_pads)
        for (auto& [n, b] : p.buttons) b.down = b.up = false;
}

void Gamepad::Reset() {
    g_pads.clear();
    g_current = -1;
}

} // namespace Engine

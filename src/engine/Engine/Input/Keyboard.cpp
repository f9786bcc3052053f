/*
 * Keeps a table of keys by lower-case name, each with a held flag and this frame's down and up
 * edges. SetKey writes the table and the queries read it through the same Normalise, so "Space"
 * and "space" are one key. BeginFrame has to run before a frame's events arrive, or the last
 * frame's edges would show again.
 */
#include "Engine/Input/Keyboard.h"
#include "Engine/Input/InputSystem.h"
#include <cctype>

namespace Engine {

std::unordered_map<std::string, Keyboard::KeyState>& Keyboard::Keys() {
    static std::unordered_map<std::string, KeyState> k;
    return k;
}
bool& Keyboard::AnyDown() {
    static bool a = false;
    return a;
}
std::string& Keyboard::TextBuffer() {
    static std::string t;
    return t;
}

void Keyboard::OnText(const std::string& utf8) { TextBuffer() += utf8; }

bool Keyboard::AnyKeyHeld() {
    for (auto& [n, k] : Keys())
        if (k.held) return true;
    return false;
}

std::string Keyboard::Normalise(const std::string& name) {
    std::string out = name;
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Keyboard::GetKey(const std::string& name) {
    // A lookup with find adds no entry for a key that has not been pressed.
    auto it = Keys().find(Normalise(name));
    return it != Keys().end() && it->second.held;
}
bool Keyboard::GetKeyDown(const std::string& name) {
    auto it = Keys().find(Normalise(name));
    return it != Keys().end() && it->second.down;
}
bool Keyboard::GetKeyUp(const std::string& name) {
    auto it = Keys().find(Normalise(name));
    return it != Keys().end() && it->second.up;
}
bool Keyboard::AnyKeyDown() { return AnyDown(); }

void Keyboard::SetKey(const std::string& name, bool down) {
    auto& k = Keys()[Normalise(name)];
    if (down && !k.held) {
        k.down = true;
        AnyDown() = true;
    }
    // A press and release within one frame leaves held false with both edges set. A repeated down
    // for a held key sets no edge and reports no change.
    if (!down && k.held) k.up = true;
    bool changed = k.held != down;
    k.held = down;
    if (changed) InputSystem::DeviceChanged();
}

void Keyboard::BeginFrame() {
    for (auto& [n, k] : Keys()) k.down = k.up = false;
    AnyDown() = false;
    TextBuffer().clear();
}

void Keyboard::Reset() {
    Keys().clear();
    AnyDown() = false;
    TextBuffer().clear();
    InputSystem::DeviceChanged();
}

} // namespace Engine

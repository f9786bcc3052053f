/*
 * Translates binding paths into readers, small functions that return a control's current value
 * when called. Resolve splits the path into device and control, compares both in lower case and
 * stores a lambda that captures what it needs, so the text is parsed once and later reads go
 * straight to the device classes. Single values travel in x with y at 0, and isVector marks the
 * controls that use both. A well-formed path that matches no branch reaches the error at the end.
 */
#include "Engine/Input/InputControlPath.h"
#include "Engine/Input/Gamepad.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Input/Mouse.h"
#include "Engine/Input/Pointer.h"
#include "Engine/Input/Touch.h"
#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace Engine {

namespace {
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
Vec2 Bool(bool b) { return {b ? 1.f : 0.f, 0.f}; }
} // namespace

std::string InputControlPath::KeyName(const std::string& control) {
    // Keys are in lower case, as the lookup lowers the name first; the values are the names handed
    // to Keyboard::GetKey.
    static const std::unordered_map<std::string, std::string> names = {
        {"uparrow", "Up"},
        {"downarrow", "Down"},
        {"leftarrow", "Left"},
        {"rightarrow", "Right"},
        {"space", "Space"},
        {"enter", "Return"},
        {"numpadenter", "Keypad Enter"},
        {"escape", "Escape"},
        {"tab", "Tab"},
        {"backspace", "Backspace"},
        {"leftshift", "Left Shift"},
        {"rightshift", "Right Shift"},
        {"leftctrl", "Left Ctrl"},
        {"rightctrl", "Right Ctrl"},
        {"leftalt", "Left Alt"},
        {"rightalt", "Right Alt"},
        {"backquote", "`"},
        {"minus", "-"},
        {"equals", "="},
        {"comma", ","},
        {"period", "."},
        {"slash", "/"},
        {"delete", "Delete"},
        {"home", "Home"},
        {"end", "End"},
        {"pageup", "PageUp"},
        {"pagedown", "PageDown"},
    };
    std::string c = Lower(control);
    auto it = names.find(c);
    if (it != names.end()) return it->second;
    // "digit7" has 6 characters and gives "7"; the length check keeps out longer names that start
    // alike.
    if (c.size() == 6 && c.rfind("digit", 0) == 0) return c.substr(5);
    // "numpad5" gives "Keypad 5", while "numpadEnter" was already answered by the table.
    if (c.size() == 7 && c.rfind("numpad", 0) == 0 && std::isdigit(static_cast<unsigned char>(c[6])))
        return "Keypad " + c.substr(6);
    return control; // letters and anything named as the platform names it
}

// On failure the reader is left as it was and isVector is false.
bool InputControlPath::Resolve(const std::string& path, Reader& reader, bool& isVector, std::string& error) {
    isVector = false;
    if (path.size() < 3 || path[0] != '<') {
        error = "binding path '" + path + "' names no device";
        return false;
    }
    auto close = path.find('>');
    // The length is tested before the character after '>' is read. With the device "Gamepad" close
    // is 8, so the device is characters 1 to 7 and the control starts at 10.
    if (close == std::string::npos || close + 1 >= path.size() || path[close + 1] != '/') {
        error = "binding path '" + path + "' is malformed";
        return false;
    }
    std::string device = Lower(path.substr(1, close - 1));
    std::string control = path.substr(close + 2);
    std::string c = Lower(control);

    if (device == "keyboard") {
        if (c == "anykey") {
            reader = [] { return Bool(Keyboard::AnyKeyHeld()); };
            return true;
        }
        // Takes the control in its own spelling, since KeyName returns unmatched names unchanged.
        std::string key = KeyName(control);
        reader = [key] { return Bool(Keyboard::GetKey(key)); };
        return true;
    }
    if (device == "gamepad") {
        static const std::unordered_map<std::string, std::string> buttons = {
            {"buttonsouth", "a"},
            {"buttoneast", "b"},
            {"buttonwest", "x"},
            {"buttonnorth", "y"},
            {"start", "start"},
            {"select", "back"},
            {"leftshoulder", "leftshoulder"},
            {"rightshoulder", "rightshoulder"},
            {"leftstickpress", "leftstick"},
            {"rightstickpress", "rightstick"},
            {"dpad/up", "dpup"},
            {"dpad/down", "dpdown"},
            {"dpad/left", "dpleft"},
            {"dpad/right", "dpright"},
        };
        // Looked up before the sticks: "leftstickpress" also begins with "leftstick" and would end
        // in the error below.
        if (auto it = buttons.find(c); it != buttons.end()) {
            std::string b = it->second;
            reader = [b] { return Bool(Gamepad::GetButton(b)); };
            return true;
        }
        if (c == "dpad") {
            isVector = true;
            reader = [] { return Gamepad::Dpad(); };
            return true;
        }
        if (c == "lefttrigger" || c == "righttrigger") {
            reader = [c] { return Vec2{Gamepad::Axis(c), 0}; };
            return true;
        }
        for (const char* stick : {"leftstick", "rightstick"}) {
            std::string s = stick;
            if (c.rfind(s, 0) != 0) continue;
            // Points to the chosen stick function, so the lambdas below serve both sticks.
            auto read = s == "leftstick" ? &Gamepad::LeftStick : &Gamepad::RightStick;
            // With the stick's y at -0.6, "/down" reads 0.6 and "/up" reads 0, while "/y" keeps
            // the sign and reads -0.6.
            std::string part = c.substr(s.size());
            if (part.empty()) {
                isVector = true;
                reader = [read] { return read(); };
                return true;
            }
            // Half-axes read as 0..1 so composites can treat them as buttons.
            if (part == "/up")
                reader = [read] { return Vec2{std::max(0.f, read().y), 0}; };
            else if (part == "/down")
                reader = [read] { return Vec2{std::max(0.f, -read().y), 0}; };
            else if (part == "/left")
                reader = [read] { return Vec2{std::max(0.f, -read().x), 0}; };
            else if (part == "/right")
                reader = [read] { return Vec2{std::max(0.f, read().x), 0}; };
            else if (part == "/x")
                reader = [read] { return Vec2{read().x, 0}; };
            else if (part == "/y")
                reader = [read] { return Vec2{read().y, 0}; };
            else
                break;
            return true;
        }
    }
    if (device == "mouse") {
        if (c == "leftbutton" || c == "rightbutton" || c == "middlebutton") {
            // Same button numbers as MouseButtonIndex in InputSystem.cpp.
            int b = c == "leftbutton" ? 0 : c == "rightbutton" ? 1 : 2;
            reader = [b] { return Bool(Mouse::GetButton(b)); };
            return true;
        }
        if (c == "position") {
            isVector = true;
            reader = [] { return Mouse::Position(); };
            return true;
        }
    }
    if (device == "touchscreen" || device == "pointer") {
        bool touchOnly = device == "touchscreen";
        // Fills p and returns true when there is a pointer to read. A touchscreen path looks at
        // touch 0 alone; a pointer path leaves the choice to Pointer::Primary.
        auto primary = [touchOnly](PointerState& p) {
            if (touchOnly) {
                if (Touch::Count() == 0) return false;
                const TouchPoint& t = Touch::Get(0);
                p.position = t.position;
                // A touch in its Ended or Canceled phase counts as released here, yet it still
                // gives a position.
                p.held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
                return true;
            }
            return Pointer::Primary(p);
        };
        if (c == "press" || c == "primarytouch/press") {
            // Copies primary, because the reader is called after Resolve has returned and its
            // locals are gone.
            reader = [primary] {
                PointerState p;
                return Bool(primary(p) && p.held);
            };
            return true;
        }
        if (c == "position" || c == "primarytouch/position") {
            isVector = true;
            // With no pointer the position reads as a default Vec2.
            reader = [primary] {
                PointerState p;
                return primary(p) ? p.position : Vec2{};
            };
            return true;
        }
    }
    error = "binding path '" + path + "' is not a control of this game's devices";
    return false;
}

} // namespace Engine

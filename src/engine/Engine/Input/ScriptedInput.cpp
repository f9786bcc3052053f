/*
 * Turns JSON input scripts into a list of events ordered by frame, plays them back and writes
 * events out in the same format. LoadFile parses the text and hands it to LoadJson, which checks
 * each event and keeps either the whole script or nothing. Deliver then walks the list with next_,
 * which only moves forward until the next load, passing each event to InputSystem::Apply and then
 * to a handler if its kind has one. Names and ranges are checked at load time, so Deliver does no
 * checking of its own.
 */
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Assets/ReadWholeFile.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/JsonErrorText.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Engine {

// Returned by reference so the caller can assign a handler. It is empty until then, which is why
// Deliver tests it before the call.
std::function<void(const ScriptedInputEvent&)>& ScriptedInput::PointerHandler() {
    static std::function<void(const ScriptedInputEvent&)> h;
    return h;
}
std::function<void(const ScriptedInputEvent&)>& ScriptedInput::GamepadHandler() {
    static std::function<void(const ScriptedInputEvent&)> h;
    return h;
}

namespace {
// A script is checked against the same names the platform gives real events, so a misspelt key or
// control fails the run instead of being pressed on a device nobody reads.
bool KnownKey(const std::string& name) {
    // A name passes if SDL knows it either as a key or as a scancode.
    return SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN ||
           SDL_GetScancodeFromName(name.c_str()) != SDL_SCANCODE_UNKNOWN;
}
bool KnownGamepadAxis(const std::string& name) {
    // The platform's lookup also takes "+leftx"/"-leftx" (mapping syntax); events never carry a sign.
    if (!name.empty() && (name[0] == '+' || name[0] == '-')) return false;
    return SDL_GameControllerGetAxisFromString(name.c_str()) != SDL_CONTROLLER_AXIS_INVALID;
}
bool KnownGamepadButton(const std::string& name) {
    return SDL_GameControllerGetButtonFromString(name.c_str()) != SDL_CONTROLLER_BUTTON_INVALID;
}
constexpr int kMouseButtons = 3; // primary, secondary, middle: what the mouse device keeps

// Numbers are checked before they are converted: a frame of 1e300 has no whole-number value.
long long WholeNumber(const Json& j, const char* what, long long lo, long long hi) {
    if (j.is_number_integer()) {
        // Large unsigned values are refused before the signed conversion: 18446744073709551615
        // would otherwise turn into -1 and could pass the range check.
        if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(hi))
            throw std::runtime_error(std::string(what) + " " + j.dump() + " is out of range");
        long long v = j.get<long long>();
        if (v < lo || v > hi) throw std::runtime_error(std::string(what) + " " + j.dump() + " is out of range");
        return v;
    }
    if (!j.is_number_float()) throw std::runtime_error(std::string(what) + " must be a whole number");
    double d = j.get<double>();
    // Written as a negated range test so that NaN, which fails every comparison, is refused as
    // well. The cast below depends on this check coming first.
    if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi)))
        throw std::runtime_error(std::string(what) + " " + j.dump() + " is out of range");
    // 30.0 is accepted as 30, while 30.5 is refused.
    if (d != std::floor(d)) throw std::runtime_error(std::string(what) + " must be a whole number");
    return static_cast<long long>(d);
}
// Reads an optional field, with 0 when it is absent. The bounds of a million either way keep the
// cast to int exact.
int SmallWhole(const Json& e, const char* key, const char* what) {
    auto it = e.find(key);
    if (it == e.end()) return 0;
    return static_cast<int>(WholeNumber(*it, what, -1000000, 1000000));
}
// Far beyond any session (a year at 60 frames a second is 2e9), and exact as a double.
constexpr long long kMaxFrame = 1LL << 53;
} // namespace

bool ScriptedInput::LoadFile(const std::string& path, std::string& error) {
    std::string text;
    std::error_code ec;
    // With ec given, a path that cannot be examined does not throw; it counts as no directory and
    // the read below reports the failure.
    if (std::filesystem::is_directory(path, ec)) {
        error = "input file " + path + " is a directory";
        return false;
    }
    if (!ReadWholeFile(path, text)) {
        error = "cannot read input file " + path;
        return false;
    }
    // Parse errors are thrown and get the path in front here. A script that LoadJson refuses comes
    // back as false with LoadJson's own message.
    try {
        return LoadJson(Json::parse(text), error);
    } catch (const std::exception& e) {
        error = path + ": " + JsonErrorText(e);
        return false;
    }
}

bool ScriptedInput::LoadJson(const Json& j, std::string& error) {
    // Loading replaces the old script and rewinds delivery, even when the new script is then
    // refused.
    events_.clear();
    next_ = 0;
    if (!j.is_object() || !j.contains("events") || !j["events"].is_array()) {
        error = "an input script needs an \"events\" list";
        return false;
    }
    size_t index = 0;
    for (auto& e : j["events"]) {
        ScriptedInputEvent ev;
        bool frameRead = false;
        try {
            // at throws when "frame" is missing. frameRead is then still false, so the error names
            // the event by index alone.
            ev.frame = WholeNumber(e.at("frame"), "frame", -kMaxFrame, kMaxFrame);
            frameRead = true;
            // The first of key, pointer, text and gamepad that is present decides the kind; an
            // event with both "key" and "text" is a key event.
            if (e.contains("key")) {
                ev.kind = ScriptedInputEvent::Kind::Key;
                ev.name = e["key"].get<std::string>();
                ev.down = e.value("down", true);
                if (!KnownKey(ev.name)) throw std::runtime_error("no key named \"" + ev.name + "\"");
            } else if (e.contains("pointer")) {
                ev.kind = ScriptedInputEvent::Kind::Pointer;
                ev.name = e["pointer"].get<std::string>();
                ev.x = e.value("x", 0.f);
                ev.y = e.value("y", 0.f);
                ev.pointerId = SmallWhole(e, "id", "finger id");
                ev.device = e.value("device", std::string("touch"));
                ev.button = SmallWhole(e, "button", "mouse button");
                if (ev.name != "down" && ev.name != "up" && ev.name != "move")
                    throw std::runtime_error("pointer phase must be down, move or up");
                if (ev.device != "touch" && ev.device != "mouse")
                    throw std::runtime_error("pointer device must be touch or mouse");
                // The button matters only for a mouse and the finger id only for a touch, so each
                // is checked for its own device alone.
                if (ev.device == "mouse" && (ev.button < 0 || ev.button >= kMouseButtons))
                    throw std::runtime_error("no mouse button " + std::to_string(ev.button) +
                                             " (0 primary, 1 secondary, 2 middle)");
                if (ev.device == "touch" && ev.pointerId < 0)
                    throw std::runtime_error("no finger " + std::to_string(ev.pointerId) + " (fingers count from 0)");
            } else if (e.contains("text")) {
                ev.kind = ScriptedInputEvent::Kind::Text;
                ev.name = e["text"].get<std::string>();
            } else if (e.contains("gamepad")) {
                ev.name = e["gamepad"].get<std::string>();
                ev.pad = SmallWhole(e, "pad", "gamepad");
                if (ev.pad < 0)
                    throw std::runtime_error("no gamepad " + std::to_string(ev.pad) + " (pads count from 0)");
                // The presence of "value" makes this an axis event; without it the control is a
                // button, down by default.
                if (e.contains("value")) {
                    ev.kind = ScriptedInputEvent::Kind::GamepadAxis;
                    ev.value = e["value"].get<float>();
                    // A control of the other sort gets a hint: "a" with a "value" is no axis, but
                    // it is a known button, so the message says to give "down".
                    if (!KnownGamepadAxis(ev.name))
                        throw std::runtime_error(
                            "no gamepad axis named \"" + ev.name + "\"" +
                            (KnownGamepadButton(ev.name) ? " (it is a button: give \"down\", not \"value\")" : ""));
                } else {
                    ev.kind = ScriptedInputEvent::Kind::GamepadButton;
                    ev.down = e.value("down", true);
                    if (!KnownGamepadButton(ev.name))
                        throw std::runtime_error(
                            "no gamepad button named \"" + ev.name + "\"" +
                            (KnownGamepadAxis(ev.name) ? " (it is an axis: give \"value\", not \"down\")" : ""));
                }
            } else {
                throw std::runtime_error("event needs \"key\", \"pointer\", \"gamepad\" or \"text\"");
            }
        } catch (const std::exception& ex) {
            // index counts from 0 in the order of the file, since sorting happens only after every
            // event has passed.
            error = "input event " + std::to_string(index) +
                    (frameRead ? " (frame " + std::to_string(ev.frame) + ")" : std::string()) + ": " + ex.what();
            // Drops the events already accepted, so a refused script cannot be half played.
            events_.clear();
            return false;
        }
        events_.push_back(ev);
        ++index;
    }
    // The stable sort keeps file order within a frame: a down and an up both at frame 30 are
    // delivered as written. Deliver needs the ascending order because it stops at the first later
    // event.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptedInputEvent& a, const ScriptedInputEvent& b) { return a.frame < b.frame; });
    return true;
}

// Delivers everything due up to and including frame, so events of skipped frames arrive late
// instead of being lost. With events at 3 and 5, Deliver(4) gives the first and Deliver(6) the
// second; a repeated call for the same frame gives nothing more.
void ScriptedInput::Deliver(long long frame) {
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        auto& e = events_[next_++];
        // Every device takes scripted events as it takes the platform's.
        InputSystem::Apply(e, false);
        // Key and text events are complete after Apply; pointer and gamepad events also go to
        // their handler when one is set.
        switch (e.kind) {
        case ScriptedInputEvent::Kind::Pointer:
            if (PointerHandler()) PointerHandler()(e);
            break;
        case ScriptedInputEvent::Kind::GamepadAxis:
        case ScriptedInputEvent::Kind::GamepadButton:
            if (GamepadHandler()) GamepadHandler()(e);
            break;
        default: break;
        }
    }
}

// Depends on the delivery position, not on the frame passed in, so an empty script is finished
// from the start.
bool ScriptedInput::Finished(long long) const { return next_ >= events_.size(); }

Json ScriptedInput::ToJson(const std::vector<ScriptedInputEvent>& events) {
    // Made an array up front, so that no events still gives an empty list, which LoadJson accepts.
    Json list = Json::array();
    for (auto& e : events) {
        Json j;
        j["frame"] = e.frame;
        switch (e.kind) {
        case ScriptedInputEvent::Kind::Key:
            j["key"] = e.name;
            j["down"] = e.down;
            break;
        case ScriptedInputEvent::Kind::Pointer:
            j["pointer"] = e.name;
            j["x"] = e.x;
            j["y"] = e.y;
            // The id, button, pad and device are left out when they hold the defaults LoadJson
            // fills in (0, or "touch"), so reading the result back restores them.
            if (e.pointerId) j["id"] = e.pointerId;
            if (e.device != "touch") j["device"] = e.device;
            if (e.button) j["button"] = e.button;
            break;
        case ScriptedInputEvent::Kind::GamepadAxis:
            j["gamepad"] = e.name;
            j["value"] = e.value;
            if (e.pad) j["pad"] = e.pad;
            break;
        case ScriptedInputEvent::Kind::GamepadButton:
            j["gamepad"] = e.name;
            j["down"] = e.down;
            if (e.pad) j["pad"] = e.pad;
            break;
        case ScriptedInputEvent::Kind::Text: j["text"] = e.name; break;
        }
        list.push_back(std::move(j));
    }
    Json out;
    out["events"] = std::move(list);
    return out;
}

} // namespace Engine

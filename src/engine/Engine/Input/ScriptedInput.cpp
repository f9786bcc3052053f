#include "Engine/Input/ScriptedInput.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Assets/ReadWholeFile.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/Keyboard.h"
#include <algorithm>
#include <fstream>
#include <sstream>

namespace Engine {

std::function<void(const ScriptedInputEvent&)>& ScriptedInput::PointerHandler() {
    static std::function<void(const ScriptedInputEvent&)> h;
    return h;
}
std::function<void(const ScriptedInputEvent&)>& ScriptedInput::GamepadHandler() {
    static std::function<void(const ScriptedInputEvent&)> h;
    return h;
}

bool ScriptedInput::LoadFile(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadWholeFile(path, text)) {
        error = "cannot read input file " + path;
        return false;
    }
    try {
        return LoadJson(Json::parse(text), error);
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
}

bool ScriptedInput::LoadJson(const Json& j, std::string& error) {
    events_.clear();
    next_ = 0;
    if (!j.is_object() || !j.contains("events") || !j["events"].is_array()) {
        error = "an input script needs an \"events\" list";
        return false;
    }
    size_t index = 0;
    for (auto& e : j["events"]) {
        ScriptedInputEvent ev;
        try {
            ev.frame = e.at("frame").get<long long>();
            if (e.contains("key")) {
                ev.kind = ScriptedInputEvent::Kind::Key;
                ev.name = e["key"].get<std::string>();
                ev.down = e.value("down", true);
            } else if (e.contains("pointer")) {
                ev.kind = ScriptedInputEvent::Kind::Pointer;
                ev.name = e["pointer"].get<std::string>();
                ev.x = e.value("x", 0.f);
                ev.y = e.value("y", 0.f);
                ev.pointerId = e.value("id", 0);
                ev.device = e.value("device", std::string("touch"));
                ev.button = e.value("button", 0);
                if (ev.name != "down" && ev.name != "up" && ev.name != "move")
                    throw std::runtime_error("pointer phase must be down, move or up");
                if (ev.device != "touch" && ev.device != "mouse")
                    throw std::runtime_error("pointer device must be touch or mouse");
            } else if (e.contains("text")) {
                ev.kind = ScriptedInputEvent::Kind::Text;
                ev.name = e["text"].get<std::string>();
            } else if (e.contains("gamepad")) {
                ev.name = e["gamepad"].get<std::string>();
                ev.pad = e.value("pad", 0);
                if (e.contains("value")) {
                    ev.kind = ScriptedInputEvent::Kind::GamepadAxis;
                    ev.value = e["value"].get<float>();
                } else {
                    ev.kind = ScriptedInputEvent::Kind::GamepadButton;
                    ev.down = e.value("down", true);
                }
            } else {
                throw std::runtime_error("event needs \"key\", \"pointer\", \"gamepad\" or \"text\"");
            }
        } catch (const std::exception& ex) {
            error = "input event " + std::to_string(index) + ": " + ex.what();
            events_.clear();
            return false;
        }
        events_.push_back(ev);
        ++index;
    }
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptedInputEvent& a, const ScriptedInputEvent& b) { return a.frame < b.frame; });
    return true;
}

void ScriptedInput::Deliver(long long frame) {
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        auto& e = events_[next_++];
        // Every device takes scripted events as it takes the platform's.
        InputSystem::Apply(e, false);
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

bool ScriptedInput::Finished(long long) const { return next_ >= events_.size(); }

Json ScriptedInput::ToJson(const std::vector<ScriptedInputEvent>& events) {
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

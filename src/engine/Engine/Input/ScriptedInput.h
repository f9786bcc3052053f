#pragma once
#include "Engine/Reflection/JsonFwd.h"
#include <functional>
#include <string>
#include <vector>

namespace Engine {

/// One event of an input script or recording.
struct ScriptedInputEvent {
    long long frame = 0;
    enum class Kind { Key, Pointer, GamepadAxis, GamepadButton, Text } kind = Kind::Key;
    std::string name;             // key name, pointer phase ("down", "move", "up"), gamepad control name, or typed text
    bool down = false;            // keys and buttons
    float x = 0, y = 0;           // pointer position as fractions of the screen from its top left
    float value = 0;              // gamepad axis value, -1..1
    int pointerId = 0;            // finger id of a touch
    std::string device = "touch"; // pointer device: "touch" or "mouse"
    int button = 0;               // mouse button of a mouse pointer event (0 primary)
    int pad = 0;                  // gamepad instance
};

/// Scripted input: {"events":[{"frame":30,"key":"Right","down":true}, {"frame":31,"pointer":"down","x":0.5,
/// "y":0.8}, {"frame":40,"gamepad":"leftx","value":1.0}, {"frame":41,"gamepad":"a","down":true}]}.
/// Events are delivered at the start of their frame (frame 0 is the first frame).
/// Pointer events are touches (finger "id", default 0) unless "device":"mouse" (with "button", default 0);
/// gamepad events go to pad "pad" (default 0), axes as the platform reports them (y positive down);
/// {"frame":50,"text":"Kelo"} types text into the focused text field.
/// Recordings (--record) are written in this format.
class ScriptedInput {
public:
    /// False with the event's index, frame and name for a key, gamepad axis or button the platform
    /// has no such name for, a mouse button other than 0-2, or a negative finger or pad id.
    bool LoadFile(const std::string& path, std::string& error);
    bool LoadJson(const Json& j, std::string& error);
    /// Delivers the events of this frame: keys to the keyboard, the rest to the handlers below.
    void Deliver(long long frame);
    bool Finished(long long frame) const;
    size_t EventCount() const { return events_.size(); }
    const std::vector<ScriptedInputEvent>& Events() const { return events_; }

    /// The input module connects pointer and gamepad events here.
    static std::function<void(const ScriptedInputEvent&)>& PointerHandler();
    static std::function<void(const ScriptedInputEvent&)>& GamepadHandler();

    static Json ToJson(const std::vector<ScriptedInputEvent>& events);

private:
    std::vector<ScriptedInputEvent> events_;
    size_t next_ = 0;
};

} // namespace Engine

#pragma once
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Reflection/Json.h"
#include <string>
#include <vector>

namespace Engine {

/// Writes live input as an input script, so a tester's session replays headless with --input.
/// Mouse movement is kept as one position per frame.
class InputRecorder {
public:
    void Start(const std::string& path);
    bool Recording() const { return recording_; }
    void Record(ScriptedInputEvent e, long long frame);
    /// Writes the file and stops recording; false with a reason when the file cannot be written.
    bool Stop(std::string& error);
    const std::vector<ScriptedInputEvent>& Events() const { return events_; }
    Json ToJson() const { return ScriptedInput::ToJson(events_); }
    void Clear() { events_.clear(); }

private:
    std::string path_;
    bool recording_ = false;
    std::vector<ScriptedInputEvent> events_;
};

} // namespace Engine

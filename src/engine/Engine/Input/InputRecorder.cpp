/*
 * Gathers input events between Start and Stop and writes them to the given path as JSON.
 */
#include "Engine/Input/InputRecorder.h"
#include <fstream>

namespace Engine {

void InputRecorder::Start(const std::string& path) {
    path_ = path;
    events_.clear();
    recording_ = true;
}

void InputRecorder::Record(ScriptedInputEvent e, long long frame) {
    if (!recording_) return;
    e.frame = frame < 0 ? 0 : frame;
    if (e.kind == ScriptedInputEvent::Kind::Pointer && e.name == "move" && e.device == "mouse" && !events_.empty()) {
        // Of several mouse moves in a row, only the latest is kept per frame; a click between two
        // moves keeps both.
        auto& last = events_.back();
        if (last.frame == e.frame && last.kind == e.kind && last.name == "move" && last.device == "mouse") {
            last = e;
            return;
        }
    }
    events_.push_back(std::move(e));
}

bool InputRecorder::Stop(std::string& error) {
    if (!recording_) return true;
    recording_ = false;
    if (path_.empty()) return true;
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write the input recording " + path_;
        return false;
    }
    out << ToJson().dump(1) << "\n";
    // Closing flushes the buffer, so a late write failure shows in the check below.
    out.close();
    if (!out) {
        error = "cannot write the input recording " + path_;
        return false;
    }
    return true;
}

} // namespace Engine

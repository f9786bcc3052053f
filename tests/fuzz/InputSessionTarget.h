#pragma once
// Input sessions (--input files and --record recordings): the input is a session file, loaded as the
// command line loads one and delivered frame by frame; an accepted session written out as a
// recording loads again with the same events.
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Reflection/Json.h"
#include "FuzzSupport.h"

namespace KeloFuzz {

inline int InputSessionInput(const uint8_t* data, size_t size) {
    Quiet();
    static ScratchFolder folder("input");
    folder.Write("session.json", Text(data, size));
    Engine::ScriptedInput script;
    std::string error;
    if (!script.LoadFile((folder.Path() / "session.json").string(), error)) return 0;
    // The frames that have events, at most a few hundred of them.
    int delivered = 0;
    long long last = -1;
    for (auto& e : script.Events()) {
        if (e.frame == last) continue;
        last = e.frame;
        script.Deliver(e.frame);
        if (++delivered == 300) break;
    }
    Engine::ScriptedInput again;
    Check(again.LoadJson(Engine::ScriptedInput::ToJson(script.Events()), error),
          "a recording of an accepted session loads: " + error);
    Check(again.EventCount() == script.EventCount(), "a recording keeps every event");
    return 0;
}

} // namespace KeloFuzz

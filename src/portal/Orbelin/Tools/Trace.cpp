/*
 * Puts a prefix of marks before each line and passes it to the engine's log at the matching level.
 * The Verbose or force test comes first, so a suppressed line is never formatted.
 */
#include "Orbelin/Tools/Trace.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"

namespace Orbelin::Tools {

namespace {
// U+205E VERTICAL FOUR DOTS.
constexpr const char* kMark = "\xE2\x81\x9E";
} // namespace

std::string Trace::Decorate(const std::string& info) {
    if (RunningInEditor) {
        // One argument fills all five {1} places, each in its own colour; {0} is the message.
        return Engine::Format("<color=#4B88CF>{1}</color><color=#A6AE3A>{1}</color><color=#FFA300>{1}</color>"
                              "<color=#F46C30>{1}</color><color=#E34444>{1}</color> {0}",
                              info, std::string(kMark));
    }
    return std::string(kMark) + kMark + kMark + " " + info;
}

void Trace::Log(const std::string& info, bool force) {
    if (Verbose || force) Engine::Log::Info(Decorate(info));
}

void Trace::LogWarning(const std::string& info, bool force) {
    if (Verbose || force) Engine::Log::Warning(Decorate(info));
}

void Trace::LogError(const std::string& info, bool force) {
    if (Verbose || force) Engine::Log::Error(Decorate(info));
}

} // namespace Orbelin::Tools

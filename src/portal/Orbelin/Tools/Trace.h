#pragma once
#include <string>

namespace Orbelin::Tools {

/// The portal client's log: writes only while Verbose is on, or when a line is forced.
class Trace {
public:
    static inline bool Verbose = false;
    /// Set where the editor's rich-text console would show the line (never in this build).
    static inline bool RunningInEditor = false;

    static void Log(const std::string& info, bool force = false);
    static void LogWarning(const std::string& info, bool force = false);
    static void LogError(const std::string& info, bool force = false);
    /// The line as written, with its prefix of marks.
    static std::string Decorate(const std::string& info);
};

} // namespace Orbelin::Tools

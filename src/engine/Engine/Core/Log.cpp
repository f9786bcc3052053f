/*
 * Sends each log line to the console, an optional file and the registered sinks, all held in one
 * shared state. Write does the first two under the state's mutex and calls the sinks after
 * releasing it. LogCapture is built on the same path: it registers a private sink that stores
 * lines, and its queries search that store.
 */
#include "Engine/Core/Log.h"
#include <algorithm>
#include <cstdio>
#include <fstream>

namespace Engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool console = true;
    // Filters the console alone; the file and the sinks receive all levels.
    LogLevel consoleMin = LogLevel::Info;
    std::ofstream file;
};
// Built on first use, so logging also works from the constructors of other static objects.
LogState& State() {
    static LogState s;
    return s;
}
const char* LevelName(LogLevel l) {
    switch (l) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}
} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(s.mutex);
        // Relies on the numeric order of LogLevel: with Warning (1) as the minimum, Info (0) is
        // dropped and Error (2) passes.
        if (s.console && level >= s.consoleMin) {
            // A string_view need not end in a zero, so the length is passed explicitly.
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
        }
        if (s.file.is_open()) {
            s.file << '[' << LevelName(level) << "] " << message << '\n';
            // Flushing each line hands it to the system at once, so it is not left in the stream's
            // buffer if the process dies.
            s.file.flush();
        }
        // The copy lets sinks run without the lock, so a sink may itself log or add and remove
        // sinks without deadlocking. It also keeps them alive for the call, and a sink removed
        // meanwhile may still get this line.
        sinks = s.sinks;
    }
    for (auto& sink : sinks) sink->Write(level, message);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(State().mutex);
    State().sinks.push_back(std::move(sink));
}

// Compares by pointer and drops every registration of that sink; an unknown one changes nothing.
void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(State().mutex);
    auto& v = State().sinks;
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }
void Log::SetConsoleMinimumLevel(LogLevel level) { State().consoleMin = level; }

// Closes the previous file and empties the new one if it exists. After a failed open, Write simply
// skips the file.
bool Log::OpenFile(const std::string& path) {
    std::lock_guard lock(State().mutex);
    State().file.close();
    State().file.open(path, std::ios::out | std::ios::trunc);
    return State().file.is_open();
}

void Log::CloseFile() {
    std::lock_guard lock(State().mutex);
    State().file.close();
}

class LogCapture::Sink : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override {
        std::lock_guard lock(mutex);
        // Stores its own copy, since the message view is only good for the duration of the call.
        entries.push_back({level, std::string(message)});
    }
    std::mutex mutex;
    std::vector<LogEntry> entries;
};

// The log and the capture share ownership of the sink, so a Write already in progress can finish
// on it after the capture is gone.
LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) { Log::AddSink(sink_); }
LogCapture::~LogCapture() { Log::RemoveSink(sink_); }
const std::vector<LogEntry>& LogCapture::Entries() const { return sink_->entries; }

bool LogCapture::Contains(std::string_view message) const {
    for (auto& e : sink_->entries)
        if (e.message == message) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    for (auto& e : sink_->entries)
        if (e.level == level && e.message == message) return true;
    return false;
}

// An empty fragment matches any line, so this then tells whether anything was captured.
bool LogCapture::ContainsPart(std::string_view fragment) const {
    for (auto& e : sink_->entries)
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::ContainsPart(LogLevel level, std::string_view fragment) const {
    for (auto& e : sink_->entries)
        if (e.level == level && e.message.find(fragment) != std::string::npos) return true;
    return false;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (auto& e : sink_->entries)
        if (e.message.find(fragment) != std::string::npos) ++n;
    return n;
}

int LogCapture::CountLevel(LogLevel level) const {
    int n = 0;
    for (auto& e : sink_->entries)
        if (e.level == level) ++n;
    return n;
}

void LogCapture::Clear() { sink_->entries.clear(); }

// Uses the same "[level] message" layout as the log file, one entry per line in order of arrival.
std::string LogCapture::Dump() const {
    std::string out;
    for (auto& e : sink_->entries) {
        out += '[';
        out += LevelName(e.level);
        out += "] ";
        out += e.message;
        out += '\n';
    }
    return out;
}

} // namespace Engine

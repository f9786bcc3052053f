#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

/// The game's log. Messages are fixed texts; sinks decide where they go.
class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    /// The console sink is on by default; tests and headless runs may quiet it.
    static void SetConsoleEnabled(bool enabled);
    static void SetConsoleMinimumLevel(LogLevel level);
    static bool OpenFile(const std::string& path);
    static void CloseFile();
};

/// One captured log line.
struct LogEntry {
    LogLevel level;
    std::string message;
};

/// Records every log line while it lives; tests assert on it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const;
    bool Contains(std::string_view message) const;
    bool Contains(LogLevel level, std::string_view message) const;
    /// Whether some line contains the fragment (anywhere in it).
    bool ContainsPart(std::string_view fragment) const;
    bool ContainsPart(LogLevel level, std::string_view fragment) const;
    /// Number of lines that contain the fragment.
    int Count(std::string_view fragment) const;
    int CountLevel(LogLevel level) const;
    void Clear();
    std::string Dump() const;

private:
    class Sink;
    std::shared_ptr<Sink> sink_;
};

} // namespace Engine

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    const Object* context = nullptr;
};

// The engine's log. Messages go to every installed sink, newest sink first; with no sink
// installed they are printed to stderr. Tests install a LogCapture to read them back. It works
// before, between and after runtimes. Main thread only: a sink (a LogCapture) is read without a
// lock, so worker jobs never log; they hand their errors back in their task for the main thread.
class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    // Returns a token for RemoveSink. A sink that returns normally lets older sinks see the entry too
    // only when `passThrough` is true.
    static int AddSink(Sink sink, bool passThrough = false);
    static void RemoveSink(int token);

    static const char* LevelName(LogLevel level);

    // The switch for the log's output, the current runtime's: a new runtime starts with it on, and with
    // no runtime it reads on (and setting it changes nothing). While off, info and warning entries go
    // nowhere, not even to a capture; errors always go out.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
};

// Records every entry written while it lives; nothing reaches stderr meanwhile unless `echo` is set.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    void Clear() { _entries.clear(); }
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    int Count(LogLevel level) const;

private:
    std::vector<LogEntry> _entries;
    int _token = 0;
};

}  // namespace engine

#include "engine/Core/Log.h"

#include <cstdio>
#include <mutex>

#include "engine/Core/Runtime.h"

namespace engine {
namespace {

struct SinkEntry {
    int token;
    Log::Sink sink;
    bool passThrough;
};

std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}

// A sink that logs again must not deadlock.
std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
}

int& NextToken() {
    static int next = 1;
    return next;
}

// Made only when the game turns the log off, so an entry written while no switch exists costs one lookup.
struct Switch {
    bool enabled = true;
};

}  // namespace

void Log::SetEnabled(bool enabled) {
    if (Runtime::TryCurrent()) Service<Switch>().enabled = enabled;
}

bool Log::IsEnabled() {
    const Switch* found = FindService<Switch>();
    return !found || found->enabled;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Log::Warning(std::string_view message, const Object* context) {
    Write(LogLevel::Warning, message, context);
}
void Log::Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    // A player-facing build turns the chatter off, but an error is what a player's report needs: the
    // switch never hides one.
    if (level != LogLevel::Error && !IsEnabled()) return;
    LogEntry entry{level, std::string(message), context};
    std::lock_guard guard(Lock());
    auto& sinks = Sinks();
    // Copy the list: a sink may add or remove sinks while it runs.
    auto snapshot = sinks;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        it->sink(entry);
        if (!it->passThrough) return;
    }
    std::fprintf(stderr, "[%s] %s\n", LevelName(level), entry.message.c_str());
}

int Log::AddSink(Sink sink, bool passThrough) {
    std::lock_guard guard(Lock());
    int token = NextToken()++;
    Sinks().push_back({token, std::move(sink), passThrough});
    return token;
}

void Log::RemoveSink(int token) {
    std::lock_guard guard(Lock());
    auto& sinks = Sinks();
    std::erase_if(sinks, [token](const SinkEntry& e) { return e.token == token; });
}

LogCapture::LogCapture(bool echo) {
    _token = Log::AddSink([this](const LogEntry& e) { _entries.push_back(e); }, echo);
}

LogCapture::~LogCapture() { Log::RemoveSink(_token); }

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    for (const auto& e : _entries)
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& e : _entries)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& e : _entries) n += e.level == level;
    return n;
}

}  // namespace engine

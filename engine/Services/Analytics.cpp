#include "engine/Services/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Files/PersistentData.h"

namespace engine {
namespace {

// The file stays open between events: a scene load sends several, and opening the file for each would
// cost far more than the line itself.
struct State {
    std::vector<AnalyticsEvent> events;
    std::FILE* file = nullptr;
    std::filesystem::path openFolder;
    bool failureReported = false;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { Close(); }

    void Close() {
        if (file) std::fclose(file);
        file = nullptr;
    }
};

State& S() {
    return Service<State>();
}

std::string UtcNow() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis % 1000);
}

void ReportFailure(State& s, const std::filesystem::path& path, int error) {
    if (s.failureReported) return;
    s.failureReported = true;
    Log::Error(fmt::format("'{}': analytics events cannot be written ({}); they are kept in memory only.",
                           path.string(), std::strerror(error)));
}

// Opens the log for appending. Non-blocking, and only a regular file is taken, so that a FIFO or a
// device at the path can never hang the game.
std::FILE* OpenForAppend(const std::filesystem::path& path, int& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    struct stat info {};
    const bool statted = ::fstat(fd, &info) == 0;
    if (!statted || !S_ISREG(info.st_mode)) {
        error = statted ? EINVAL : errno;
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "a");
    if (!file) {
        error = errno;
        ::close(fd);
    }
    return file;
}

void Append(State& s, const std::string& line) {
    std::filesystem::path folder = PersistentData::Folder();
    if (s.file && folder != s.openFolder) s.Close();
    int error = 0;
    if (!s.file) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        s.file = OpenForAppend(folder / Analytics::FILE_NAME, error);
        if (!s.file) return ReportFailure(s, folder / Analytics::FILE_NAME, error);
        s.openFolder = std::move(folder);
    }
    // Flushed line by line, so that a crash loses no event already sent.
    if (std::fwrite(line.data(), 1, line.size(), s.file) != line.size() || std::fflush(s.file) != 0) {
        error = errno;
        // Opened again on the next event: the disk may have room by then.
        s.Close();
        ReportFailure(s, s.openFolder / Analytics::FILE_NAME, error);
    }
}

void Record(std::string_view name, std::optional<float> value) {
    State& s = S();
    AnalyticsEvent event{UtcNow(), std::string(name), value};
    // The line is put together by hand, as a tree per event would cost more than all the rest: the name
    // is quoted and escaped by the JSON library (bytes that are not UTF-8 replaced), the time is our own
    // digits, and the value is the float's shortest decimal form, so 0.1f is written as 0.1.
    const std::string quotedName =
        nlohmann::json(event.name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string line = fmt::format(R"({{"time":"{}","name":{})", event.time, quotedName);
    if (value) {
        // JSON has no NaN or infinity: such a value is written as null.
        if (std::isfinite(*value))
            fmt::format_to(std::back_inserter(line), R"(,"value":{})", *value);
        else
            line += R"(,"value":null)";
    }
    line += "}\n";
    Append(s, line);
    s.events.push_back(std::move(event));
}

}  // namespace

void Analytics::DesignEvent(std::string_view name, float value) {
    Record(name, value);
}
void Analytics::LogEvent(std::string_view name) {
    Record(name, std::nullopt);
}
const std::vector<AnalyticsEvent>& Analytics::Events() {
    return S().events;
}
void Analytics::ClearEvents() {
    S().events.clear();
}

}  // namespace engine

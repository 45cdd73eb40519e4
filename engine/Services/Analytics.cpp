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
    const std::filesystem::path folder = PersistentData::Folder();
    const std::filesystem::path path = folder / Analytics::FILE_NAME;
    if (s.file && folder != s.openFolder) s.Close();
    int error = 0;
    if (!s.file) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        s.file = OpenForAppend(path, error);
        if (!s.file) return ReportFailure(s, path, error);
        s.openFolder = folder;
    }
    // Flushed line by line, so that a crash loses no event already sent.
    if (std::fputs(line.c_str(), s.file) < 0 || std::fflush(s.file) != 0) {
        error = errno;
        // Opened again on the next event: the disk may have room by then.
        s.Close();
        ReportFailure(s, path, error);
    }
}

void Record(std::string_view name, std::optional<float> value) {
    State& s = S();
    AnalyticsEvent event{UtcNow(), std::string(name), value};
    nlohmann::ordered_json line{{"time", event.time}, {"name", event.name}};
    if (value) {
        // JSON has no NaN or infinity: such a value is written as null. A finite one goes through its
        // shortest decimal form, so 0.1f is written as 0.1 rather than as the double nearest the float.
        if (std::isfinite(*value))
            line["value"] = std::stod(fmt::format("{}", *value));
        else
            line["value"] = nullptr;
    }
    Append(s, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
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

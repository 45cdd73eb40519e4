/*
 * Replaces files whole and reads them back with a clear status. A write goes to a temporary file
 * beside the target, which is then renamed over it, so a reader finds either the old contents or
 * the new; a failure before the rename leaves the old file in place. Reading sorts the outcome
 * into missing, empty, unreadable or ok, and the JSON readers build on that. A file they cannot
 * use can be moved aside under a new name, which keeps its contents for inspection.
 */
#include "engine/Files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Core/Log.h"
#include "engine/Files/JsonText.h"

namespace engine {
namespace {

std::string Reason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Retries a call interrupted by a signal.
template <class F>
auto Retrying(F call) {
    for (;;) {
        auto r = call();
        // errno means something only after a negative result, so it is not looked at otherwise.
        if (r >= 0 || errno != EINTR) return r;
    }
}

// One write may take fewer bytes than asked: if 4 of 10 go out, the loop continues with the other
// 6. On failure errno is still that of the write, which the caller reports.
bool WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t n = Retrying([&] { return ::write(fd, contents.data(), contents.size()); });
        if (n < 0) return false;
        contents.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Stays in the target's folder because a rename cannot cross file systems. For save.json, process
// 1234 and a first call, the name is save.json.tmp-1234-0.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    // The counter keeps names unique between threads of one process, the pid between processes.
    static std::atomic<unsigned> counter{0};
    return path.parent_path() /
           fmt::format("{}.tmp-{}-{}", path.filename().string(), ::getpid(), counter.fetch_add(1));
}

// Makes the rename itself durable. Some file systems cannot sync a folder; that is not an error there.
void SyncFolder(const std::filesystem::path& folder, const std::filesystem::path& path, bool warn) {
    // A bare file name has an empty parent path, which open would reject; it means the working
    // directory.
    const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (Retrying([&] { return ::fsync(fd); }) != 0 && errno != EINVAL && errno != EROFS && warn)
        Log::Warning(fmt::format("'{}' was written, but its folder could not be flushed to disk: {}.",
                                 path.string(), Reason(errno)));
    ::close(fd);
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

// Returns false on failure, with the message in `error` when given and in the log otherwise. A
// path without a file name throws instead. Missing parent folders are created.
bool AtomicFile::Write(const std::filesystem::path& path, std::string_view contents, Durability durability,
                       std::string* error) {
    if (!path.has_filename()) throw std::invalid_argument("AtomicFile::Write: the path names no file");
    auto fail = [&path, error](std::string_view step, int code) {
        std::string message = fmt::format("Could not write '{}': {}: {}.", path.string(), step, Reason(code));
        if (error)
            *error = std::move(message);
        else
            Log::Error(message);
        return false;
    };

    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) return fail("its folder cannot be made", ec.value());
    }

    const std::filesystem::path temporary = TemporaryPathFor(path);
    // O_EXCL refuses a name that already exists rather than writing into someone else's file. The
    // mode is narrowed by the process's umask.
    const int fd =
        Retrying([&] { return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
    if (fd < 0) return fail("the temporary file cannot be created", errno);
    auto discard = [&](std::string_view step) {
        // Saved first, since close and unlink may overwrite errno before the message is built.
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return fail(step, error);
    };

    // A player who restricted a file's permissions keeps them.
    struct stat old {};
    // The mask strips the file type from the mode, so 0100600 becomes 0600. Done before the
    // contents are written, so a restricted file's data is not exposed under wider permissions
    // meanwhile.
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

    if (!WriteAll(fd, contents)) return discard("writing failed");
    const bool synced = durability == Durability::Synced;
    // The data must reach the disk before the rename; otherwise a power cut could leave the final
    // name on a file whose contents never arrived.
    if (synced && Retrying([&] { return ::fdatasync(fd); }) != 0) return discard("flushing to disk failed");
    // Some file systems report a failed write only at close, so this result still decides whether
    // the old file may be replaced.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return fail("closing failed", error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return fail("the new file cannot replace the old one", error);
    }
    // The new file is already in place here, so trouble with the folder is at most a warning and
    // the write still counts as done. Callers that passed `error` get no warning in the log.
    if (synced) SyncFolder(folder, path, !error);
    return true;
}

std::string ReadResult::Problem() const {
    switch (status) {
        case ReadStatus::Missing:
            return "there is no such file";
        case ReadStatus::Empty:
            return "the file is empty";
        case ReadStatus::Unreadable:
            return fmt::format("the file cannot be read ({})", error);
        case ReadStatus::Ok:
            break;
    }
    return {};
}

// Opens first and then inspects the descriptor, so the type check and the reading concern the same
// file even if the path is replaced in between.
ReadResult AtomicFile::Read(const std::filesystem::path& path) {
    ReadResult result;
    auto unreadable = [&result](int error) {
        result.status = ReadStatus::Unreadable;
        result.error = Reason(error);
        result.contents.clear();
        return result;
    };

    // Non-blocking so that a FIFO at the path cannot hang the game.
    const int fd = Retrying([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either.
        if (errno == ENOENT || errno == ENOTDIR) {
            result.status = ReadStatus::Missing;
            return result;
        }
        return unreadable(errno);
    }

    struct stat info {};
    int error = 0;
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (S_ISDIR(info.st_mode))
        error = EISDIR;
    else if (!S_ISREG(info.st_mode))
        error = EINVAL;
    else {
        // The size is only a hint that saves reallocations; reading goes on until a read returns
        // 0, so a file that grows meanwhile is not cut off at the old size.
        result.contents.reserve(static_cast<size_t>(info.st_size));
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = Retrying([&] { return ::read(fd, buffer, sizeof buffer); });
            if (n < 0) {
                error = errno;
                break;
            }
            if (n == 0) break;
            result.contents.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    // An error halfway through also discards what was read so far, so no partial contents are
    // returned as usable.
    if (error != 0) return unreadable(error);
    result.status = result.contents.empty() ? ReadStatus::Empty : ReadStatus::Ok;
    return result;
}

// Returns the new path, or an empty one after logging why the move failed. The link itself is
// examined, not its target, so a dangling symbolic link can be moved too.
std::filesystem::path AtomicFile::MoveAside(const std::filesystem::path& path, std::string_view reason) {
    auto fail = [&](std::string_view why) {
        Log::Error(fmt::format("Could not move '{}' aside ({}): {}.", path.string(), reason, why));
        return std::filesystem::path();
    };
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return fail("it does not exist");

    const std::string base = fmt::format("{}.broken-{}", path.filename().string(), Timestamp());
    // Bounded so that a folder full of old copies cannot hang the game.
    for (int n = 0; n < 1000; ++n) {
        const std::filesystem::path target =
            path.parent_path() / (n == 0 ? base : fmt::format("{}-{}", base, n));
        // No-replace renames make "is the name taken" and "take it" one step.
        int r = ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
        // The no-replace flag is not supported here, so the name is looked up before a plain
        // rename, and a taken one leads on to the next number.
        if (r != 0 && (errno == EINVAL || errno == ENOSYS)) {
            if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) continue;
            r = ::rename(path.c_str(), target.c_str());
        }
        if (r == 0) {
            Log::Warning(
                fmt::format("'{}' was moved aside to '{}': {}.", path.string(), target.string(), reason));
            return target;
        }
        // Only a taken name is worth another try: the first has no suffix, then come -1, -2 and so
        // on up to -999. Other errors would recur with each name.
        if (errno != EEXIST) return fail(Reason(errno));
    }
    return fail("every name for the copy is taken");
}

// A missing file gives nullopt without a log entry, as it may simply not have been written yet. A
// file that fails to parse gives nullopt too, but is moved aside or logged.
std::optional<nlohmann::json> AtomicFile::ReadJson(const std::filesystem::path& path,
                                                   bool moveAsideWhenBroken) {
    const ReadResult read = Read(path);
    if (read.status == ReadStatus::Missing) return std::nullopt;
    JsonParse parsed = ParseJsonFile(read, kPlayerFileDepth);
    if (parsed) return std::move(parsed.value);
    const std::string& problem = parsed.error;
    if (moveAsideWhenBroken)
        MoveAside(path, problem);
    else
        Log::Error(fmt::format("'{}' cannot be used: {}.", path.string(), problem));
    return std::nullopt;
}

// Valid JSON of another kind, such as an array, is treated as broken and moved aside, so callers
// can rely on an object when there is a value.
std::optional<nlohmann::json> AtomicFile::ReadJsonObject(const std::filesystem::path& path) {
    std::optional<nlohmann::json> json = ReadJson(path);
    if (json && !json->is_object()) {
        MoveAside(path, "the file does not hold a JSON object");
        return std::nullopt;
    }
    return json;
}

}  // namespace engine

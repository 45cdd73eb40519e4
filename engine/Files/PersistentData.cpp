/*
 * Picks the player's folder from the environment, falling back to the user database and then the
 * temporary folder. Folder and PathFor only build paths; EnsureFolder is what creates the folder,
 * and it makes none of the subfolders a relative path may name.
 */
#include "engine/Files/PersistentData.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "engine/Core/Log.h"
#include "engine/Files/RelativePath.h"

namespace engine {
namespace {

// A variable set to nothing counts as unset, so the next source is tried instead of an empty path
// being used.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path HomeFolder() {
    if (const char* home = NonEmptyEnv("HOME")) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    // No home at all (a bare service account): still somewhere writable rather than the working folder.
    std::error_code ec;
    // With the error code, a missing temporary folder is reported here instead of thrown.
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    return ec ? std::filesystem::path("/tmp") : temp;
}

}  // namespace

std::filesystem::path PersistentData::Folder() {
    if (const char* dir = NonEmptyEnv("PERSISTENT_DATA_DIR")) return dir;
    // A relative XDG_DATA_HOME is invalid by its own rules and is ignored.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "camper";
    return HomeFolder() / ".local" / "share" / "camper";
}

bool PersistentData::EnsureFolder() {
    const std::filesystem::path folder = Folder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!ec && std::filesystem::is_directory(folder, ec)) return true;
    // The path exists but is no folder, which sets no error by itself, so the log line gets its
    // reason here.
    if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
    Log::Error(
        fmt::format("The persistent data folder '{}' cannot be made: {}.", folder.string(), ec.message()));
    return false;
}

std::filesystem::path PersistentData::PathFor(std::string_view relative) {
    if (relative.empty()) throw std::invalid_argument("PersistentData::PathFor: the path is empty");
    // System calls stop at the first NUL, so the file opened would not be the one named.
    if (relative.find('\0') != std::string_view::npos)
        throw std::invalid_argument("PersistentData::PathFor: the path contains a NUL character");
    const RelativePath path = RelativePath::Normalize(relative);
    if (path.fault == RelativePath::Fault::Rooted)
        throw std::invalid_argument(
            fmt::format("PersistentData::PathFor: '{}' is not a relative path", relative));
    if (path.fault == RelativePath::Fault::LeavesFolder)
        throw std::invalid_argument(fmt::format("PersistentData::PathFor: '{}' leaves the folder", relative));
    // Joining an empty path would leave a trailing slash on the folder.
    return path.path.empty() ? Folder() : Folder() / path.path;
}

}  // namespace engine

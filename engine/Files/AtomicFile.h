#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class ReadStatus { Ok, Missing, Empty, Unreadable };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string contents;
    // The system's reason when Unreadable.
    std::string error;

    bool ok() const { return status == ReadStatus::Ok; }
    // Why the file gives nothing to read ("there is no such file", "the file is empty", "the file cannot
    // be read (<reason>)"); empty when it was read.
    std::string Problem() const;
};

// How far a write goes before it returns. Synced survives a power cut as well as a crash of the game;
// Flushed survives a crash of the game (the rename is still atomic) and is for files rewritten so often
// that waiting for the disk on every write would stall play.
enum class Durability { Synced, Flushed };

// Whole-file writes that never leave a half-written file behind, and reads that tell a missing file
// from a broken one. A broken file is moved aside, never overwritten, so the player can still recover it.
class AtomicFile {
public:
    // Writes a temporary file next to `path`, flushes it (to disk when Synced) and renames it over `path`;
    // an existing file keeps its permissions. On failure the old file is untouched, one error is logged,
    // and it returns false.
    // With `error`, a failure is written there instead of logged (what a worker job does: jobs never log),
    // and a folder that could not be flushed after the rename goes unreported.
    static bool Write(const std::filesystem::path& path, std::string_view contents,
                      Durability durability = Durability::Synced, std::string* error = nullptr);
    static ReadResult Read(const std::filesystem::path& path);
    // Renames the file to "<name>.broken-<yyyyMMdd-HHmmss>" (with -1, -2 ... when taken) in its folder and
    // logs a warning with both paths and the reason. Returns the new path, or an empty one (logged) when
    // there is nothing to move or the rename fails.
    static std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view reason);
    // A file the player's machine holds, read as JSON (see ParseJson; nested at most kPlayerFileDepth).
    // A missing file gives nullopt silently. An empty, unreadable or unparsable one gives nullopt and one
    // logged line naming the path; it is moved aside unless `moveAsideWhenBroken` is false.
    static std::optional<nlohmann::json> ReadJson(const std::filesystem::path& path,
                                                  bool moveAsideWhenBroken = true);
    // ReadJson for a file that must hold one JSON object: any other value is broken too, moved aside.
    static std::optional<nlohmann::json> ReadJsonObject(const std::filesystem::path& path);
};

}  // namespace engine

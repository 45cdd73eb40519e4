#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Runtime;
}

// What every fuzz target shares. Before the first input the process gets private folders (removed at
// exit) that stand for the persistent data folder, the saved-games folder and the content root, so a
// target never touches the player's files or the shipped content, and the engine's log is silenced
// (CAMPER_FUZZ_LOG=1 lets it through, for reading a reproducer's run). The content root starts as a
// copy of the shipped resources, so what an input names (a scene's templates, an item's icon) is there;
// a target writes its input over the same file names every time.
namespace fuzzing {

const std::filesystem::path& DataFolder();
const std::filesystem::path& ContentFolder();
const std::filesystem::path& CloudFolder();

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
inline std::span<const uint8_t> Bytes(const uint8_t* data, size_t size) {
    return {data, size};
}

// Writes `bytes` to `file`, making its folders; returns the file.
std::filesystem::path Write(const std::filesystem::path& file, std::string_view bytes);

// One input's world: the data and saved-games folders emptied and a fresh runtime, so no input sees
// what an earlier one left behind (a cached resource, a file moved aside, an open scene, a pending
// answer).
class Run {
public:
    Run();
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Frames of a sixtieth of a second: what answers a frame later (saved games, asynchronous loads) gets
    // its turn.
    void Frames(int count);

private:
    std::unique_ptr<engine::Runtime> _runtime;
};

// Up to `max` member names of the text's top-level JSON object, none for anything else: the keys a
// target asks a reader for once it has loaded a file it cannot list.
std::vector<std::string> ObjectKeys(std::string_view text, size_t max);

}  // namespace fuzzing

#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <fstream>
#include <random>

#include <fmt/format.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/Content/ContentRoot.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Files/JsonText.h"

namespace fuzzing {
namespace {

struct Folders {
    std::filesystem::path root, data, content, cloud;
};

Folders& TheFolders() {
    static Folders folders;
    return folders;
}

// What it holds goes; the folder itself stays, which saves two system calls an input.
void Empty(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

void RemoveFolders() {
    std::error_code ec;
    if (!TheFolders().root.empty()) std::filesystem::remove_all(TheFolders().root, ec);
}

void Initialize() {
    Folders& f = TheFolders();
    std::random_device rd;
    // Several fuzzing processes share a machine (scripts/fuzz runs targets side by side).
    f.root = std::filesystem::temp_directory_path() / fmt::format("camper-fuzz-{}-{:08x}", getpid(), rd());
    f.data = f.root / "data";
    f.content = f.root / "content";
    f.cloud = f.root / "cloud";
    for (const auto* folder : {&f.data, &f.content, &f.cloud}) std::filesystem::create_directories(*folder);
    std::atexit(RemoveFolders);
    // Inputs name shipped resources (a scene's templates, a definition's icon); a copy of them lets those
    // references resolve while the shipped files stay out of reach of what targets write.
    std::filesystem::copy(engine::ContentRoot::ResourcesPath(), f.content / "Resources",
                          std::filesystem::copy_options::recursive);
    setenv("PERSISTENT_DATA_DIR", f.data.c_str(), 1);
    setenv("CLOUD_SAVE_DIR", f.cloud.c_str(), 1);
    engine::ContentRoot::Set(f.content);
    // A reader logs a line for every input it refuses; at thousands of inputs a second that would drown
    // libFuzzer's own report.
    const char* log = std::getenv("CAMPER_FUZZ_LOG");
    if (!log || std::string_view(log) != "1") engine::Log::AddSink([](const engine::LogEntry&) {});
}

}  // namespace

const std::filesystem::path& DataFolder() {
    return TheFolders().data;
}
const std::filesystem::path& ContentFolder() {
    return TheFolders().content;
}
const std::filesystem::path& CloudFolder() {
    return TheFolders().cloud;
}

std::filesystem::path Write(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

Run::Run() {
    Empty(DataFolder());
    Empty(CloudFolder());
    _runtime = std::make_unique<engine::Runtime>();
}

Run::~Run() = default;

void Run::Frames(int count) {
    _runtime->RunFrames(count, 1.0f / 60.0f);
}

std::vector<std::string> ObjectKeys(std::string_view text, size_t max) {
    std::vector<std::string> keys;
    const engine::JsonParse parsed = engine::ParseJson(text, engine::kContentFileDepth);
    if (!parsed || !parsed.value->is_object()) return keys;
    for (const auto& [key, value] : parsed.value->items()) {
        if (keys.size() == max) break;
        keys.push_back(key);
    }
    return keys;
}

}  // namespace fuzzing

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::Initialize();
    return 0;
}

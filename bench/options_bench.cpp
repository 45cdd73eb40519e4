#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "engine/Core/Runtime.h"
#include "foundation/Options/GraphicsOptions.h"

namespace {

// A private persistent data folder for the run, removed afterwards.
struct DataFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / fmt::format("camper-options-bench-{}", ::getpid());
    DataFolder() {
        std::filesystem::create_directories(path);
        setenv("PERSISTENT_DATA_DIR", path.c_str(), 1);
    }
    ~DataFolder() {
        unsetenv("PERSISTENT_DATA_DIR");
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Saving one option set, the graphics set (the largest): its JSON and the atomic write with its flushes.
void BM_SaveOptions(benchmark::State& state) {
    DataFolder folder;
    engine::Runtime runtime;
    GraphicsOptions::CreateInstance();
    GraphicsOptions& options = *GraphicsOptions::Instance();
    int width = 1280;
    for (auto _ : state) {
        options.Resolution().SetValue({++width, 720});
        benchmark::DoNotOptimize(options.SaveToFile());
    }
}
BENCHMARK(BM_SaveOptions)->Unit(benchmark::kMicrosecond);

// The text alone, to tell the set's own cost from the disk's.
void BM_OptionsToFileText(benchmark::State& state) {
    DataFolder folder;
    engine::Runtime runtime;
    GraphicsOptions::CreateInstance();
    GraphicsOptions& options = *GraphicsOptions::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(options.ToFileText());
}
BENCHMARK(BM_OptionsToFileText)->Unit(benchmark::kMicrosecond);

}  // namespace

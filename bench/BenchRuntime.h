/*
 * Redirects player data and cloud saves to a temporary folder named after the process id, through
 * environment variables set before the runtime is built.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/Core/Runtime.h"
#include "foundation/PlayerData/PlayerLocalData.h"

// A runtime writing into a private folder, removed at the end.
class BenchRuntime {
public:
    BenchRuntime() {
        std::filesystem::remove_all(_dataDir);
        std::filesystem::create_directories(_dataDir);
        setenv("PERSISTENT_DATA_DIR", _dataDir.c_str(), 1);
        setenv("CLOUD_SAVE_DIR", (_dataDir / "cloud").c_str(), 1);
        PlayerLocalData::Unload();
        runtime = std::make_unique<engine::Runtime>();
    }
    ~BenchRuntime() {
        // The runtime goes first, while its folder still exists; the loaded player data is dropped
        // next and the files last.
        runtime.reset();
        PlayerLocalData::Unload();
        std::error_code ec;
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::filesystem::remove_all(_dataDir, ec);
    }
    std::unique_ptr<engine::Runtime> runtime;

private:
    std::filesystem::path _dataDir =
        std::filesystem::temp_directory_path() / ("camper-bench-" + std::to_string(getpid()));
};

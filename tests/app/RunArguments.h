#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/Content/StartupHooks.h"

// A path in the temporary folder of this test process alone: other checkouts may run the same tests
// on the machine at the same time.
inline std::filesystem::path ScratchPath(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("camper-app-tests-" + std::to_string(getpid()) + "-" + name);
}

// Takes this process's scratch paths away when it ends.
inline const struct ScratchCleanup {
    ~ScratchCleanup() {
        const std::string prefix = ScratchPath("").filename().string();
        std::error_code ec;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec))
            if (entry.path().filename().string().starts_with(prefix))
                std::filesystem::remove_all(entry.path(), ec);
    }
} s_scratchCleanup;

// The options for one run of the game in a test, with the start-up hooks ready to run again. Never the
// player's own data folder: the run saves option files and a slot. One fresh folder per test (the player's
// state carries over between runs, as it does for a player), as the test runner may play them side by side.
inline std::optional<Options> RunArguments(std::vector<std::string> args) {
    const std::string dataDir =
        ScratchPath(testing::UnitTest::GetInstance()->current_test_info()->name()).string();
    std::filesystem::remove_all(dataDir);
    args.insert(args.end(), {"--data-dir", dataDir});
    setenv("PERSISTENT_DATA_DIR", dataDir.c_str(), 1);
    std::string error;
    std::optional<Options> options = ParseOptions(args, error);
    EXPECT_TRUE(options) << error;
    return options;
}

// Each pattern (a regular expression) is found in `run`, one after the other, in order.
inline void ExpectInOrder(const std::string& run, std::initializer_list<const char*> patterns) {
    size_t from = 0;
    for (const char* pattern : patterns) {
        std::smatch found;
        const std::string rest = run.substr(from);
        ASSERT_TRUE(std::regex_search(rest, found, std::regex(pattern))) << pattern << "\n" << run;
        from += static_cast<size_t>(found.position(0) + found.length(0));
    }
}

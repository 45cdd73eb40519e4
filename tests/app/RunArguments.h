#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/Content/StartupHooks.h"

// The options for one run of the game in a test, with the start-up hooks ready to run again. Never the
// player's own data folder: the run saves option files and a slot. One fresh folder per test (the player's
// state carries over between runs, as it does for a player), as the test runner may play them side by side.
inline std::optional<Options> RunArguments(std::vector<std::string> args) {
    const std::string dataDir =
        (std::filesystem::temp_directory_path() /
         ("camper-app-tests-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name())))
            .string();
    std::filesystem::remove_all(dataDir);
    args.insert(args.end(), {"--data-dir", dataDir});
    setenv("PERSISTENT_DATA_DIR", dataDir.c_str(), 1);
    std::string error;
    std::optional<Options> options = ParseOptions(args, error);
    EXPECT_TRUE(options) << error;
    engine::StartupHooks::ResetForTests();
    return options;
}

/*
 * Runs each test on an engine of its own, with private save folders and a fixed random seed.
 */
#include "tests/support/EngineTest.h"

#include <cstdlib>
#include <random>

#include "engine/Input/Cursor.h"
#include "engine/Math/Random.h"

namespace testing_support {

EngineTest::EngineTest() {
    std::random_device rd;
    _dataDir = std::filesystem::temp_directory_path() / fmt::format("camper-test-{:08x}{:08x}", rd(), rd());
    std::filesystem::create_directories(_dataDir);
    setenv("PERSISTENT_DATA_DIR", _dataDir.c_str(), 1);
    // The platform's saved games too, so no test ever reaches the player's own cloud copy.
    setenv("CLOUD_SAVE_DIR", (_dataDir / "cloud").c_str(), 1);
    engine::Cursor::SetVisible(true);
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Random::Seed(20261227);
    // Created last, so that the runtime starts with the folders, cursor and seed already set.
    runtime = std::make_unique<engine::Runtime>();
}

EngineTest::~EngineTest() {
    // Shut down first, while the data folder and the variables naming it still exist.
    runtime.reset();
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
    unsetenv("PERSISTENT_DATA_DIR");
    unsetenv("CLOUD_SAVE_DIR");
}

}  // namespace testing_support

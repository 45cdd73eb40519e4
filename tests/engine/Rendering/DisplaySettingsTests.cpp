/*
 * Checks that DisplaySettings hands the keep-awake flag to its back end and forgets it along with
 * the runtime.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Rendering/DisplaySettings.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class RecordingDisplay final : public IDisplayBackend {
public:
    void Apply(const DisplayState& state) override { applied.push_back(state.keepScreenAwake); }
    void ApplyQualityLevel(int, bool) override {}
    std::vector<bool> applied;
};

}  // namespace

using DisplaySettingsTest = testing_support::EngineTest;

TEST_F(DisplaySettingsTest, KeepingTheScreenAwakeReachesTheBackEndAndANewRuntimeLetsItSleep) {
    RecordingDisplay display;
    DisplaySettings::SetBackend(&display);
    DisplaySettings::SetKeepScreenAwake(true);
    EXPECT_TRUE(DisplaySettings::KeepScreenAwake());
    DisplaySettings::SetVSyncCount(0);
    // One entry for each call: setting the back end applies the current state (false), then both
    // changes apply the whole state again.
    EXPECT_EQ(display.applied, (std::vector<bool>{false, true, true}));
    // Detached while the local display still exists.
    DisplaySettings::SetBackend(nullptr);

    runtime.reset();
    EXPECT_FALSE(DisplaySettings::KeepScreenAwake());
    runtime = std::make_unique<Runtime>();
    EXPECT_FALSE(DisplaySettings::KeepScreenAwake());
}

/*
 * Checks that presets are recorded only while haptics are enabled, and that a new runtime starts
 * enabled with an empty record.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Services/Haptics.h"
#include "tests/support/EngineTest.h"

using namespace engine;

using HapticsTest = testing_support::EngineTest;

TEST_F(HapticsTest, PlaysAreRecordedOnlyWhileEnabledAndANewRuntimeStartsEnabled) {
    Haptics::Play(HapticPreset::LightImpact);
    Haptics::SetEnabled(false);
    Haptics::Play(HapticPreset::MediumImpact);
    Haptics::SetEnabled(true);
    Haptics::Play(HapticPreset::Success);
    // MediumImpact came while disabled: it is dropped, not held back until haptics are enabled
    // again.
    EXPECT_EQ(Haptics::Played(),
              (std::vector<HapticPreset>{HapticPreset::LightImpact, HapticPreset::Success}));

    Haptics::SetEnabled(false);
    runtime.reset();
    runtime = std::make_unique<Runtime>();
    EXPECT_TRUE(Haptics::IsEnabled());
    EXPECT_TRUE(Haptics::Played().empty());
}

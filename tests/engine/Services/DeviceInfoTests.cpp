/*
 * Checks where DeviceInfo takes its values from, and how it reads a count from text. The order
 * that emerges is test overrides, environment, settings, the machine or graphics driver, then the
 * fallbacks, and it is settled for one value at a time, so a single result can mix sources.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Services/DeviceInfo.h"
#include "tests/support/EngineTest.h"

using engine::DeviceInfo;
using engine::DeviceValues;

class DeviceInfoTest : public testing_support::EngineTest {};

TEST_F(DeviceInfoTest, EachValueTakesTheFirstSourceThatGivesOne) {
    // Headless, no driver has told the graphics memory: only the fallback can.
    EXPECT_EQ(DeviceInfo::GraphicsMemorySize(), 0);
    EXPECT_GT(DeviceInfo::ProcessorCount(), 0) << "read from the machine";
    EXPECT_GT(DeviceInfo::SystemMemorySize(), 0);
    // The first set holds the settings, here empty, and the second the fallbacks.
    DeviceInfo::SetSettings({}, {2, 1000, 900});
    EXPECT_EQ(DeviceInfo::GraphicsMemorySize(), 900);
    EXPECT_NE(DeviceInfo::ProcessorCount(), 2) << "a fallback does not replace what the machine tells";
    DeviceInfo::SetGraphicsMemoryFromDriver(2048);
    EXPECT_EQ(DeviceInfo::GraphicsMemorySize(), 2048);

    // Settings outrank the driver: 512 is given although the driver told 2048.
    DeviceInfo::SetSettings({3, 0, 512}, {2, 1000, 900});
    EXPECT_EQ(DeviceInfo::ProcessorCount(), 3);
    EXPECT_EQ(DeviceInfo::GraphicsMemorySize(), 512);
    setenv("CAMPER_GRAPHICS_MEMORY_MB", "640", 1);
    // A negative count is unusable, so the 3 from the settings stands. It is read twice below to
    // show that the warning is not repeated.
    setenv("CAMPER_PROCESSOR_COUNT", "-4", 1);
    EXPECT_EQ(DeviceInfo::GraphicsMemorySize(), 640);
    EXPECT_EQ(DeviceInfo::ProcessorCount(), 3) << "a bad variable is passed over";
    EXPECT_EQ(DeviceInfo::ProcessorCount(), 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << "and told once";
    DeviceInfo::SetTestOverrides({8, 16000, 4000});
    // Taken while the variables are still set, so 4000 proves that an override beats the 640.
    const DeviceValues tested = DeviceInfo::Current();
    unsetenv("CAMPER_GRAPHICS_MEMORY_MB");
    unsetenv("CAMPER_PROCESSOR_COUNT");
    EXPECT_EQ(tested.processorCount, 8);
    EXPECT_EQ(tested.systemMemorySize, 16000);
    EXPECT_EQ(tested.graphicsMemorySize, 4000);
}

TEST_F(DeviceInfoTest, CountsFromTextAreWholeAndBounded) {
    struct Case {
        const char* text;
        int count;
    };
    // 1048576 is the largest count accepted; one more gives 0, the same answer as for text that is
    // no whole number.
    for (const Case& c : {Case{"4", 4}, Case{"1048576", 1048576}, Case{"1048577", 0}, Case{"0", 0},
                          Case{"3.5", 0}, Case{"12MB", 0}, Case{"", 0}, Case{"99999999999999999999", 0}})
        EXPECT_EQ(DeviceInfo::ParseCount(c.text), c.count) << c.text;
    EXPECT_EQ(DeviceInfo::ParseCount(nullptr), 0);
}

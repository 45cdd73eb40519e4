/*
 * Checks where log entries go and what the on/off switch holds back. Each test keeps a LogCapture
 * on the stack and reads back what arrived while it was the innermost one. The switch belongs to
 * the live Runtime, so the second test makes and destroys runtimes under a single capture.
 */
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Log, CaptureRecordsLevelsAndNestedCapturesWin) {
    LogCapture outer;
    Log::Info("first");
    {
        LogCapture inner;
        Log::Error("second");
        EXPECT_TRUE(inner.Contains("second", LogLevel::Error));
        EXPECT_FALSE(inner.Contains("second", LogLevel::Warning));
    }
    Log::Warning("third");
    // These are first and third: the entry logged while inner was alive went to inner alone.
    ASSERT_EQ(outer.Entries().size(), 2u);
    EXPECT_EQ(outer.Count(LogLevel::Warning), 1);
    EXPECT_FALSE(outer.Contains("second"));
}

TEST(Log, TheSwitchDropsInfoAndWarningsButNeverErrorsAndANewRuntimeStartsOn) {
    LogCapture capture;
    EXPECT_TRUE(Log::IsEnabled());
    // With no runtime there is no switch to turn: the log stays on.
    Log::SetEnabled(false);
    EXPECT_TRUE(Log::IsEnabled());
    {
        Runtime runtime;
        Log::SetEnabled(false);
        EXPECT_FALSE(Log::IsEnabled());
        Log::Info("quiet info");
        Log::Warning("quiet warning");
        Log::Error("loud error");
        EXPECT_EQ(capture.Entries().size(), 1u);
        EXPECT_TRUE(capture.Contains("loud error", LogLevel::Error));
    }
    EXPECT_TRUE(Log::IsEnabled());
    Runtime next;
    EXPECT_TRUE(Log::IsEnabled());
    Log::Info("heard again");
    EXPECT_TRUE(capture.Contains("heard again", LogLevel::Info));
}

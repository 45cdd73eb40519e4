#include "engine/Core/Log.h"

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
    ASSERT_EQ(outer.Entries().size(), 2u);
    EXPECT_EQ(outer.Count(LogLevel::Warning), 1);
    EXPECT_FALSE(outer.Contains("second"));
}

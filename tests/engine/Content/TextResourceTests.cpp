/*
 * Checks that Resources::LoadText returns a file's bytes unchanged, keeps the answer until
 * Resources::Reset, and refuses paths that lead out of the resources folder.
 */
#include <gtest/gtest.h>

#include "engine/Content/Resources.h"
#include "tests/support/ContentFolder.h"

using namespace engine;

using TextResources = ContentFolderTest;

TEST_F(TextResources, ATextIsReadWholeAsItsBytesAndCachedForTheRun) {
    // Not UTF-8, and no newline at the end: callers split the lines themselves.
    const std::string bytes = "Rosa\r\nOtto\n\xff\xfe Kai";
    Write("Names/First.txt", bytes);
    Write("Names/Empty.txt", "");
    EXPECT_EQ(Resources::LoadText("Names/First"), bytes);
    EXPECT_EQ(Resources::LoadText("Names/Empty"), "");
    EXPECT_EQ(Resources::LoadText("Names/Missing"), std::nullopt);

    Write("Names/First.txt", "changed");
    Write("Names/Missing.txt", "now here");
    // A differently written path leads to the same cached text, not to the changed file.
    EXPECT_EQ(Resources::LoadText("./Names//First"), bytes);
    // A miss is remembered as well, so a file created later is found only after a reset.
    EXPECT_EQ(Resources::LoadText("Names/Missing"), std::nullopt);
    Resources::Reset();
    EXPECT_EQ(Resources::LoadText("Names/First"), "changed");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(TextResources, APathThatLeavesTheResourcesFolderIsRefusedWithOneLine) {
    content.Write("Secret.txt", "outside");
    Write("Inside.txt", "inside");
    // The file lies one level above the resources folder, so this path would find it if absolute
    // paths were accepted.
    const std::string absolute = (Root() / "Secret").string();
    for (const std::string& path :
         {std::string("../Secret"), std::string("Inside/../../Secret"), std::string("..\\Secret"), absolute,
          std::string(""), std::string("."), std::string("Inside\0x", 8)}) {
        log.Clear();
        EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << path;
    }
}

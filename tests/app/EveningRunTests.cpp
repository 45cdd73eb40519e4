/*
 * Plays the "Evening" scene headless and follows one day into the next: a tree is felled, the door
 * and torch are used, and sleep is refused by day before the player wakes on day 1.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "tests/app/RunArguments.h"

using testing::HasSubstr;

TEST(EveningRun, TheDoorTorchAndANightsSleepPlayInOrder) {
    std::optional<Options> options = RunArguments({"--scene", "Evening"});
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(*options, out, err), 0) << out.str() << err.str();
    const std::string run = out.str();
    // The door's two lines check both directions of its toggle, and the quoted prompts show that
    // the title changes with it.
    ExpectInOrder(
        run,
        {"evening: day 0, 16:00: sun up", "evening: hit the tree \\(1\\): health [0-9]+",
         "evening: the tree fell; [1-9][0-9]* log\\(s\\) on the ground",
         "evening: used the door: open, prompt \"Close\"", "evening: used it again: closed, prompt \"Open\"",
         "evening: used the torch: lit, prompt \"Torch\" / \"Extinguish Torch\"",
         "evening: message \\(error\\): \"You can only sleep at night\"", "evening: evening has come",
         "evening: day 0, 19:[0-9]+: sun down .*moon up",
         "evening: day 1, 00:[0-9]+: .*ambience day 0.00, night 0.70", "evening: woke at day 1"});
    EXPECT_THAT(run, testing::Not(HasSubstr("error:")));
    EXPECT_THAT(run, testing::Not(HasSubstr("warning:")));
}

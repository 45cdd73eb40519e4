/*
 * Walks the "Hazards" scene headless and checks that landing, fire, spring, explosion, campfire
 * and bush each report their effect. Amounts are matched as [1-9] followed by more digits, so
 * retuned values still pass while an effect that rounds to a bare 0 fails.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "tests/app/RunArguments.h"

using testing::ContainsRegex;
using testing::HasSubstr;

TEST(HazardsRun, TheWorldHurtsAndFeedsThePlayerOnTheHazardsWalk) {
    std::optional<Options> options = RunArguments({"--scene", "Hazards"});
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(*options, out, err), 0) << out.str() << err.str();
    const std::string run = out.str();
    // Whatever the shipped values, each hazard acts on the player in the order of the walk.
    ExpectInOrder(run, {
        "hazards: the landing hurts: [1-9][0-9.]* health",
        "hazards: the fire's ticks: [1-9][0-9]*, health",
        "hazards: the warm spring heals [1-9][0-9.]*",
        "hazards: the canister explodes [0-9.]+ m away: [1-9][0-9.]* health, a push of [1-9][0-9]*",
        "hazards: the campfire is lit after",
        "hazards: a kindling on the fire gives [1-9][0-9]* minutes; fuel left [1-9][0-9]* minutes",
        "hazards: [0-9:]+ cooking: [0-9]+ x [^(;]+ \\([1-9][0-9]*% cooked\\); fuel left",
        "hazards: done: [0-9]+ x [^(;]+; fuel left",
        "hazards: the campfire is out",
        "hazards: ate from the bush: hunger [0-9]+, thirst [0-9]+; the bush is bare",
        "hazards: the bush has grown back after [1-9][0-9]* game hours"
    });
    // The ordered patterns say nothing about other lines in between, so the whole output is
    // searched for reported problems.
    EXPECT_THAT(run, testing::Not(HasSubstr("error:")));
    EXPECT_THAT(run, testing::Not(HasSubstr("warning:")));
}

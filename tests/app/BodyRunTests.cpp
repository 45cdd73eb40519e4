/*
 * Plays the "Course" scene headless and checks the body's report line by line: stamina, field of
 * view, crouching, leaning, landing and head shakes. The checks read only the printed text, so
 * rewording a message in the run breaks them.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "tests/app/RunArguments.h"

using testing::HasSubstr;

TEST(BodyRun, StaminaFieldOfViewCrouchUnderTheLedgeLeanLandingAndEachShakePlayInOrder) {
    std::optional<Options> options = RunArguments({"--scene", "Course"});
    std::ostringstream out, err;
    // A failed run ends the test here and prints both streams, since the checks below would only
    // repeat the failure.
    ASSERT_EQ(RunHeadless(*options, out, err), 0) << out.str() << err.str();
    // The patterns pin outcomes and leave room for timing. A running view of 8[1-9] must be wider
    // than the standing 80, and the health after the landing matches 1 to 99 but neither 100 nor
    // 0: the fall has to hurt without killing.
    ExpectInOrder(
        out.str(),
        {"body: standing: stamina 1.00, field of view 80.0",
         "body: running: stamina 0\\.[0-9]+, field of view 8[1-9]",
         "body: out of breath: stamina 0.0[01]; run and jump blocked",
         "body: breath back: stamina 0.2[0-9]; running allowed again",
         "body: jumped: the field of view widened to 8[1-9]",
         "body: crouched under the tunnel's 1.4 m ceiling: the camera went from 1.65 m to 0.[0-9]+ m",
         "body: crouch let go under the ceiling: still in the Crouch state, the camera at 0.[0-9]+ m; "
         "standing up is blocked",
         "body: out from under it: (Idle|Walk) again, the camera back at 1.6[0-9] m",
         "body: leaning while running: upright \\(refused\\)",
         "body: leaning right beside the wall: leaning right, (4[5-9]|5[0-5])% of a full lean",
         "body: walking off the 7 m lookout",
         // The hard landing's hit shakes the head as it lands, before the landing is told.
         "body: the head took a sway of up to [0-9.]+ cm for [0-9.]+ s",
         "body: the head took a turning shake of up to [1-9][0-9.]* degrees for [0-9.]+ s",
         "body: landed at 1[5-9]\\.[0-9] m/s: health 100 -> [1-9][0-9]?\\b",
         "body: a pine is felled 5.0 m away", "body: the head took a sway of up to [0-9.]+ cm",
         "body: the head took a turning shake of up to [0-9.]+ degrees"});
    EXPECT_THAT(out.str(), testing::Not(HasSubstr("error:")));
    EXPECT_THAT(out.str(), testing::Not(HasSubstr("warning:")));
}

#include <gmock/gmock.h>

#include <sstream>

#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "tests/app/RunArguments.h"

using testing::HasSubstr;

TEST(BodyRun, StaminaFieldOfViewCameraHeightLeanLandingAndShakePlayInOrder) {
    std::optional<Options> options = RunArguments({"--scene", "Course"});
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(*options, out, err), 0) << out.str() << err.str();
    ExpectInOrder(out.str(),
                  {"body: standing: stamina 1.00, field of view 80.0",
                   "body: running: stamina 0\\.[0-9]+, field of view 8[1-9]",
                   "body: out of breath: stamina 0.0[01]; run and jump blocked",
                   "body: breath back: stamina 0.2[0-9]; running allowed again",
                   "body: jumped: the field of view widened to 8[1-9]",
                   "body: crouched: the camera went from 1.65 m to 0.[0-9]+ m",
                   "body: leaning while running: upright \\(refused\\)",
                   "body: leaning right beside the wall: leaning right, [1-9][0-9]% of a full lean",
                   "body: dropped from 16 m: health 100 -> [1-9][0-9]?; the landing.s dip and the hit.s "
                   "shake turned the head up to [1-9][0-9.]* degrees",
                   "body: a pine fell 5.0 m away: the head shook up to [0-9.]+ cm"});
    EXPECT_THAT(out.str(), testing::Not(HasSubstr("error:")));
    EXPECT_THAT(out.str(), testing::Not(HasSubstr("warning:")));
}

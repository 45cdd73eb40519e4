/*
 * Pins how the one-, two- and three-axis curve bundles report their length and scale what they
 * evaluate. A duration comes from the last key of each curve, and the first read of it is kept, so
 * the tests build new bundles wherever a different length is expected. Evaluation reads each axis
 * at its own time, or at one shared time, and then applies the bundle's single multiplier.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "character/Motion/AnimCurve1D.h"
#include "character/Motion/AnimCurves2D.h"
#include "character/Motion/AnimCurves3D.h"
#include "character/Motion/GeneralMotionData.h"

using engine::AnimationCurve;

namespace {
// Two keys, (0, 0) and (time, 1), so the last key sits exactly at the wanted duration.
AnimationCurve EndingAt(float time) { return AnimationCurve::Linear(0, 0, time, 1); }
}  // namespace

TEST(CurveTest, DurationIsTheLatestLastKeyWithinItsBounds) {
    struct Case {
        AnimationCurve x, y, z;
        float duration;
    };
    const Case cases[] = {
        {EndingAt(0.4f), EndingAt(1.2f), EndingAt(0.9f), 1.2f},
        {EndingAt(0.4f), EndingAt(2000), EndingAt(0.9f), AnimCurves3D::MAX_DURATION},
        {AnimationCurve(), AnimationCurve(), EndingAt(0.3f), 0.3f},  // an empty curve adds nothing
        {AnimationCurve(), AnimationCurve(), AnimationCurve(), 0.0f},
        {AnimationCurve{{-3, 0}, {-1, 1}}, AnimationCurve(), AnimationCurve(), 0.0f},  // never below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        EXPECT_FLOAT_EQ(AnimCurves3D(1, c.x, c.y, c.z).Duration(), c.duration);
    }
    EXPECT_FLOAT_EQ(AnimCurves2D(1, EndingAt(0.4f), EndingAt(1.5f)).Duration(), 1.5f);
    EXPECT_FLOAT_EQ(AnimCurves2D(1, EndingAt(2000), EndingAt(1.5f)).Duration(), 2000.0f);  // no upper bound
    EXPECT_FLOAT_EQ(AnimCurves3D().Duration(), 1.0f);  // the default ease curves
    EXPECT_FLOAT_EQ(AnimCurve1D(1, EndingAt(0.7f)).Duration(), 0.7f);
    EXPECT_FLOAT_EQ(AnimCurve1D(1, AnimationCurve()).Duration(), 0.0f);
}

TEST(CurveTest, TheDurationIsKeptFromItsFirstRead) {
    // Content read again into the same data (a designer's edit) leaves the kept duration alone.
    GeneralMotionData data;
    // This read has to come before the load, as it is what fixes the kept value at 1.
    EXPECT_FLOAT_EQ(data.Jump().PositionCurves().Duration(), 1.0f);
    data.LoadFromJson(nlohmann::json::parse(R"({"_jump": {"_positionCurves": {"_yCurve": [[0, 0], [3, 1]]}}})"));
    // GetDuration works the length out from the curves as they are now, so it sees the new key at
    // 3, while Duration goes on giving 1.
    EXPECT_FLOAT_EQ(data.Jump().PositionCurves().GetDuration(), 3.0f);
    EXPECT_FLOAT_EQ(data.Jump().PositionCurves().Duration(), 1.0f);
    EXPECT_FLOAT_EQ(data.Jump().RotationCurves().Duration(), 1.0f);
}

TEST(CurveTest, EvaluationScalesByTheMultiplierPerAxis) {
    const AnimCurves3D curves(2, AnimationCurve::Linear(0, 0, 1, 1), AnimationCurve::Linear(0, 0, 1, -1),
                              AnimationCurve::Constant(0, 1, 3));
    // At 0.5 the curves give 0.5, -0.5 and 3, each doubled by the multiplier.
    EXPECT_EQ(curves.Evaluate(0.5f), glm::vec3(1, -1, 6));
    // Only y is read at another time: -0.25 doubled is -0.5. The constant z gives 3 at time 0 as
    // well.
    EXPECT_EQ(curves.Evaluate(0.5f, 0.25f, 0), glm::vec3(1, -0.5f, 6));

    const AnimCurves2D flat(3, AnimationCurve::Linear(0, 0, 1, 1), AnimationCurve::Linear(0, 1, 1, 0));
    EXPECT_EQ(flat.Evaluate(0.5f), glm::vec2(1.5f, 1.5f));
    EXPECT_EQ(flat.Evaluate(1, 1), glm::vec2(3, 0));
    EXPECT_EQ(flat.EvaluateVec3(1, 0), glm::vec3(3, 0, 3));  // y goes forward, on the ground plane

    EXPECT_FLOAT_EQ(AnimCurve1D(-2, AnimationCurve::Linear(0, 0, 1, 1)).Evaluate(0.25f), -0.5f);
    EXPECT_FLOAT_EQ(AnimCurve1D().Evaluate(1), 1.0f);
}

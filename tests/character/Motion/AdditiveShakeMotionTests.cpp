/*
 * Checks how shakes oscillate, fade and end, and how motions share a fixed pool of shakes. Tests
 * build rigs through MakeMotion, request shakes and then advance time, with the fixed step set to
 * 0.02 s so that the physics clock moves predictably. The pool belongs to the class and not to a
 * motion, so one motion's shakes reduce what another can start. Several tests therefore check both
 * a motion's own count and the shared free count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "character/Motion/AdditiveShakeMotion.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "tests/character/Motion/MotionRig.h"
#include "tests/character/Motion/ShakeAssets.h"
#include "tests/support/EngineTest.h"

using engine::SceneObject;
using motion_testing::Head;

namespace {

// Speed is the same for every shake here, so the phase follows from the time left: 0.2 s x 20 = 4
// at the start.
ShakeSettings3D Settings(float duration, float x, float y, float z) {
    ShakeSettings3D settings;
    settings.Duration = duration;
    settings.Speed = 20.0f;
    settings.XAmplitude = x;
    settings.YAmplitude = y;
    settings.ZAmplitude = z;
    return settings;
}

}  // namespace

class AdditiveShakeMotionTest : public testing_support::EngineTest {
protected:
    void SetUp() override { engine::Time::SetFixedDeltaTime(0.02f); }

    // The local Head is gone on return while the motion stays in use, so the rig must not depend
    // on it. The reference is valid only until the object is destroyed or its scene unloaded.
    AdditiveShakeMotion& MakeMotion() {
        AdditiveShakeMotion* motion = nullptr;
        Head head =
            Head::Make(true, false, [&](SceneObject& o) { motion = o.AddComponent<AdditiveShakeMotion>(); });
        head.mixer->SetMixMode(MotionMixer::MixMode::Frame);
        return *motion;
    }
    // The count is of requests, not of shakes started: those made when the pool is empty are
    // dropped without an error.
    static void Fill(AdditiveShakeMotion& motion, int count) {
        for (int i = 0; i < count; ++i)
            motion.AddRotationShake(Settings(0.2f, 1, 0, 0), 1.0f, SpringType::FastSpring);
    }
};

TEST_F(AdditiveShakeMotionTest, AShakeOscillatesAndDecaysOverItsDurationOnThePhysicsClock) {
    struct Case {
        bool position;
        float amplitude;  // per unit of the settings at multiplier 1
    };
    for (const Case& c : {Case{true, 0.03f}, Case{false, 3.0f}}) {
        SCOPED_TRACE(c.position ? "position" : "rotation");
        AdditiveShakeMotion& motion = MakeMotion();
        motion.SetMotionMultiplier(2.0f);
        Step(3, 0.02f);
        const ShakeSettings3D settings = Settings(0.2f, 1, 2, 3);
        if (c.position)
            motion.AddPositionShake(settings, 1.5f, SpringType::FastSpring);
        else
            motion.AddRotationShake(settings, 1.5f, SpringType::FastSpring);
        const Spring3D& spring = c.position ? motion.PositionSpring : motion.RotationSpring;

        // The first value is set at once: full strength, phase 0.2 s x 20.
        const glm::vec3 first = spring.TargetValue();
        // For rotation this is 3 x 1.5 x 2 = 9, and for position 0.09.
        const float a = c.amplitude * 1.5f * 2.0f;
        // Only magnitudes are compared, so either starting direction passes. The ratios further
        // down cancel that sign.
        EXPECT_NEAR(std::abs(first.x), a * 1 * std::abs(std::sin(4.0f)), 1e-5f);
        EXPECT_NEAR(std::abs(first.y), a * 2 * std::abs(std::cos(4.0f)), 1e-5f);
        EXPECT_NEAR(std::abs(first.z), a * 3 * std::abs(std::sin(4.0f)), 1e-5f);

        // Half way through, the decay curve (1 to 0, flat at both ends) is at a half.
        const float start = engine::Time::FixedTime();
        Step(5, 0.02f);
        const float remaining = 0.2f - (engine::Time::FixedTime() - start);
        // The factor of one half below holds only at the midpoint, so the test stops here if the
        // clock did not advance by five ticks of 0.02 s.
        ASSERT_NEAR(remaining, 0.1f, 1e-4f);
        const glm::vec3 mid = spring.TargetValue();
        // The phase is now 0.1 x 20 = 2, so the ratio is 0.5 x sin(2) / sin(4), about -0.6: x has
        // swung to the other side at reduced strength.
        EXPECT_NEAR(mid.x / first.x, 0.5f * std::sin(remaining * 20) / std::sin(4.0f), 1e-3f);
        EXPECT_NEAR(mid.y / first.y, 0.5f * std::cos(remaining * 20) / std::cos(4.0f), 1e-3f);
        // z runs on the same sine as x, so the two keep one ratio whatever their amplitudes.
        EXPECT_NEAR(mid.z / first.z, mid.x / first.x, 1e-5f);

        Simulate(0.15f, 0.02f);
        EXPECT_EQ(motion.PlayingShakes(), 0);
        EXPECT_EQ(spring.TargetValue(), glm::vec3(0));
    }
}

TEST_F(AdditiveShakeMotionTest, EveryShakeMotionDrawsFromOnePoolOf16) {
    AdditiveShakeMotion& head = MakeMotion();
    AdditiveShakeMotion& hands = MakeMotion();
    int told = 0;
    hands.ShakeAdded.Add([&](bool rotation, const ShakeSettings3D& settings, float amplitude) {
        EXPECT_TRUE(rotation);
        EXPECT_FLOAT_EQ(settings.Duration, 0.2f);
        EXPECT_FLOAT_EQ(amplitude, AdditiveShakeMotion::ROTATION_FORCE_MOD);
        ++told;
    });
    // Ten shakes here leave six for the other motion, so its seventh request is the one refused.
    Fill(head, 10);
    Fill(hands, 7);
    EXPECT_EQ(hands.PlayingShakes(), 6) << "the 17th is dropped";
    EXPECT_EQ(told, 6) << "and not announced";
    // This motion holds only ten itself, yet is refused because the limit covers both motions
    // together.
    Fill(head, 1);
    EXPECT_EQ(head.PlayingShakes(), 10);
    EXPECT_EQ(AdditiveShakeMotion::FreeShakes(), 0);

    Simulate(0.3f);
    EXPECT_EQ(AdditiveShakeMotion::FreeShakes(), 16) << "ended shakes go back";
    Fill(hands, 1);
    EXPECT_EQ(hands.PlayingShakes(), 1);
}

TEST_F(AdditiveShakeMotionTest, RequestsThatWouldDoNothingTakeNoShake) {
    AdditiveShakeMotion& motion = MakeMotion();
    int told = 0;
    motion.ShakeAdded.Add([&](bool, const ShakeSettings3D&, float) { ++told; });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    motion.AddRotationShake(Settings(0.005f, 1, 1, 1), 1.0f, SpringType::FastSpring);
    motion.AddRotationShake(Settings(0.2f, 1, 1, 1), nan, SpringType::FastSpring);
    motion.AddPositionShake(Settings(0.2f, 1, 1, 1), std::numeric_limits<float>::max(),
                            SpringType::FastSpring);
    // ShakeData is given a raw pointer, so this owner has to outlive the requests that use it.
    auto shake = motion_testing::MakeRotationShake();
    motion.AddShake(ShakeData(nullptr, 1.0f), SpringType::FastSpring);
    motion.AddShake(ShakeData(shake.get(), 0.01f), SpringType::FastSpring);
    // No time has passed since the requests, so a zero count means they were refused and not that
    // they ran out.
    EXPECT_EQ(motion.PlayingShakes(), 0);

    // A disabled motion is not mixed: a shake handed to it would hold its slot until it came back.
    motion.SetEnabled(false);
    motion.AddShake(ShakeData(shake.get(), 1.0f), SpringType::FastSpring);
    EXPECT_EQ(motion.PlayingShakes(), 0);
    EXPECT_EQ(AdditiveShakeMotion::FreeShakes(), 16);
    EXPECT_EQ(motion.RotationSpring.TargetValue(), glm::vec3(0));
    EXPECT_EQ(told, 0);
}

TEST_F(AdditiveShakeMotionTest, AMotionThatGoesMidShakeGivesItsShakesBack) {
    enum class Goes { Disabled, Deactivated, Destroyed, SceneClosed };
    for (Goes goes : {Goes::Disabled, Goes::Deactivated, Goes::Destroyed, Goes::SceneClosed}) {
        SCOPED_TRACE(static_cast<int>(goes));
        AdditiveShakeMotion& motion = MakeMotion();
        // Taking the whole pool makes any shake that is not returned show up, both in the free
        // count and in the next motion's request.
        Fill(motion, 16);
        Step();
        SceneObject& object = motion.GetSceneObject();
        switch (goes) {
            case Goes::Disabled:
                motion.SetEnabled(false);
                break;
            case Goes::Deactivated:
                object.SetActive(false);
                break;
            case Goes::Destroyed:
                engine::Object::Destroy(&object);
                break;
            case Goes::SceneClosed:
                runtime->UnloadScene(*object.GetScene());
                break;
        }
        // The steps taken so far are far shorter than the 0.2 s shakes, so a full pool here comes
        // from the motion going and not from shakes ending.
        Step();
        EXPECT_EQ(AdditiveShakeMotion::FreeShakes(), 16);
        // The next rig needs an active scene to be built in, and the old one has just been
        // unloaded.
        if (goes == Goes::SceneClosed) runtime->SetActiveScene(runtime->CreateScene("next"));

        AdditiveShakeMotion& next = MakeMotion();
        Fill(next, 1);
        EXPECT_EQ(next.PlayingShakes(), 1);

        // Only this case may touch the old motion here; after a destroy or an unload the reference
        // no longer refers to a live object.
        if (goes == Goes::Disabled) {
            // Back again it plays nothing of what it had.
            motion.SetEnabled(true);
            Step();
            EXPECT_EQ(motion.PlayingShakes(), 0);
            EXPECT_EQ(motion.RotationSpring.TargetValue(), glm::vec3(0));
        }
        // Lets the shake on the next motion end, so the following case again starts with all 16
        // free.
        Simulate(0.3f);
    }
}

TEST_F(AdditiveShakeMotionTest, ANewRuntimeStartsWithAFullPool) {
    Fill(MakeMotion(), 16);
    // The old runtime is torn down before the new one is built, since assigning directly would
    // have both alive at once. No time passes after the fill, so all 16 shakes are still playing
    // at this point.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    AdditiveShakeMotion& motion = MakeMotion();
    Fill(motion, 16);
    EXPECT_EQ(motion.PlayingShakes(), 16);
}

TEST_F(AdditiveShakeMotionTest, ASideThatMovesNothingStillEndsOnTime) {
    // The rotation side is too short to play; the position side plays a still shake, so both springs rest
    // while it lasts.
    auto still = motion_testing::MakeShake(
        {{"_positionShake", {{"Duration", 0.3}}}, {"_rotationShake", {{"Duration", 0}}}});
    AdditiveShakeMotion& motion = MakeMotion();
    motion.AddShake(ShakeData(still.get(), 1.0f), SpringType::FastSpring);
    EXPECT_EQ(motion.PlayingShakes(), 1);
    // Outlasts the 0.3 s shake. Its end has to be noticed even with both springs at rest, or it
    // would keep its place in the pool.
    Simulate(0.4f);
    EXPECT_EQ(motion.PlayingShakes(), 0);
    EXPECT_EQ(AdditiveShakeMotion::FreeShakes(), 16);
}

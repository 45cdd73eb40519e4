#include <gtest/gtest.h>

#include <cmath>

#include "tests/vehicle/Controller/VanFixture.h"

using namespace engine;
using vehicle_test::DriveTest;

TEST_F(DriveTest, ThrottleFromRestPullsAwayThroughTheGearsAndTheBrakeStopsIt) {
    ASSERT_TRUE(engine->EngineRunning());
    EXPECT_NEAR(car->speed(), 0.0f, 0.5f);
    Drive({.throttleInput = 1.0f}, 6.0f);
    EXPECT_GT(car->speed(), 30.0f);
    EXPECT_GE(gearbox->currentGear(), 1);
    EXPECT_GT(engine->EngineRPM(), engine->MinEngineRPM());
    EXPECT_FALSE(car->reversingNow());

    // The brake brings it to a standstill (held on, it would then select reverse).
    input->OverrideInputs({.brakeInput = 1.0f});
    int steps = 0;
    while (car->speed() > 1.0f && steps < 300) {
        Step(1, STEP);
        ++steps;
    }
    EXPECT_LT(steps, 300);
}

TEST_F(DriveTest, TheBrakeHeldAtAStandstillReversesWithANegativeSpeedAndThrottleGoesForwardAgain) {
    Drive({.brakeInput = 1.0f}, 3.0f);
    EXPECT_TRUE(car->reversingNow());
    EXPECT_LT(car->speed(), -5.0f);
    Drive({.throttleInput = 1.0f}, 3.0f);  // brakes the backward roll first
    Drive({.throttleInput = 1.0f}, 3.0f);
    EXPECT_FALSE(car->reversingNow());
    EXPECT_GT(car->speed(), 5.0f);
}

TEST_F(DriveTest, SteeringTurnsTheVanAndAStoppedEngineOrNoControlDrivesNothing) {
    Drive({.throttleInput = 0.6f, .steerInput = 1.0f}, 4.0f);
    EXPECT_GT(Heading(), 20.0f);  // right is positive

    Drive({.brakeInput = 1.0f, .handbrakeInput = 1.0f}, 4.0f);  // the handbrake keeps it out of reverse
    EXPECT_FALSE(car->reversingNow());
    engine->StopEngine();
    Drive({.throttleInput = 1.0f}, 3.0f);
    EXPECT_LT(std::abs(car->speed()), 1.0f);
    engine->StartEngine();
    car->canControl = false;
    Drive({.throttleInput = 1.0f}, 3.0f);
    EXPECT_LT(std::abs(car->speed()), 1.0f);
}

TEST_F(DriveTest, WithTheEngineDeadTheBrakePedalBrakesToAStandstillAndHoldsThere) {
    Drive({.throttleInput = 1.0f}, 3.0f);
    engine->StopEngine();
    // Past the speed at which a running engine would take the pedal for reverse, and on.
    Drive({.brakeInput = 1.0f}, 6.0f);
    EXPECT_FALSE(car->reversingNow());
    const Vector3 stopped = car->GetTransform().Position();
    Drive({.brakeInput = 1.0f}, 5.0f);
    EXPECT_LT(glm::distance(car->GetTransform().Position(), stopped), 0.01f);
}

/*
 * Drives a lone engine component by hand, with no car around it: revs and throttle are set
 * directly, the turbo is stepped with chosen time slices, and boost and torque are read back.
 * State carries through the single test, so each stage starts from the boost and revs the one
 * before it left.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Content/Serialization.h"
#include "engine/Core/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "vehicle/Controller/Veltrum_Engine.h"

using namespace engine;

class EngineTurboTest : public testing_support::EngineTest {};

TEST_F(EngineTurboTest, BoostBuildsWithThrottleAndRevsAddsTorqueAndBlowsOffWhenTheThrottleIsLetGo) {
    auto* engine = SceneObject::Create("Engine")->AddComponent<Veltrum_Engine>();
    engine->SetEngineRunning(true);
    engine->SetEngineRPM(engine->MaxEngineRPM());
    const float plain = engine->Torque(1.0f);
    engine->StepTurbo(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(engine->turboChargePsi(), 0.0f);  // no turbo fitted

    // A content value turns it on.
    ReadContext context;
    engine->ReadFields({{"turboCharged", true}}, context);
    ASSERT_TRUE(engine->TurboCharged());
    for (int i = 0; i < 20; ++i) engine->StepTurbo(1.0f, 0.1f);
    EXPECT_FLOAT_EQ(engine->turboChargePsi(), engine->MaxTurboChargePsi());
    // The plain torque was taken at the same revs and throttle before the turbo was switched on,
    // so the ratio shows the boost alone: full charge adds 30%.
    EXPECT_FLOAT_EQ(engine->Torque(1.0f), plain * 1.3f);
    EXPECT_FLOAT_EQ(engine->Torque(0.0f), 0.0f);
    engine->StepTurbo(0.0f, 0.02f);
    EXPECT_TRUE(engine->turboBlowOut());
    EXPECT_FLOAT_EQ(engine->turboChargePsi(), 0.0f);
    engine->StepTurbo(0.0f, 0.02f);
    EXPECT_FALSE(engine->turboBlowOut());  // once a let-off

    // Half the revs build half the boost; a stopped engine has none and gives nothing.
    engine->SetEngineRPM(engine->MaxEngineRPM() / 2);
    // Twenty steps of 0.1 s give the boost 2 s to settle from zero.
    for (int i = 0; i < 20; ++i) engine->StepTurbo(1.0f, 0.1f);
    EXPECT_FLOAT_EQ(engine->turboChargePsi(), engine->MaxTurboChargePsi() / 2);
    engine->StopEngine();
    EXPECT_FLOAT_EQ(engine->turboChargePsi(), 0.0f);
    EXPECT_FLOAT_EQ(engine->Torque(1.0f), 0.0f);
}

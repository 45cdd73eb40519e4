#include <gtest/gtest.h>

#include "engine/Content/EventChannel.h"
#include "engine/Core/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "vehicle/AddOns/Veltrum_FuelTank.h"
#include "vehicle/AddOns/Veltrum_OtherAddons.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Engine.h"

using namespace engine;

// A car whose engine runs at 3,000 RPM and whose tank, on a child of its own, wakes a frame later, so
// its first tick already has a frame time.
class FuelTankTest : public testing_support::EngineTest {
protected:
    static constexpr float RPM = 3000.0f;

    void SetUp() override {
        SceneObject* root = SceneObject::Create("Van");
        root->SetActive(false);
        car = root->AddComponent<Veltrum_CarController>();
        SceneObject* engineObject = SceneObject::Create("Engine");
        engineObject->GetTransform().SetParent(&root->GetTransform());
        engine = engineObject->AddComponent<Veltrum_Engine>();
        SceneObject* addOns = SceneObject::Create("AddOns");
        addOns->GetTransform().SetParent(&root->GetTransform());
        addOns->AddComponent<Veltrum_OtherAddons>();
        tankObject = SceneObject::Create("Tank");
        tankObject->GetTransform().SetParent(&addOns->GetTransform());
        tankObject->SetActive(false);
        tank = tankObject->AddComponent<Veltrum_FuelTank>();
        root->SetActive(true);
        Step();
        engine->StartEngine();
        engine->SetEngineRPM(RPM);
        EventChannel::Get("OnOutOfFuel")->Raised.Add([this](const EventPayload&) { ++outOfFuel; });
    }
    // Wakes the tank, which ticks at once.
    void WakeTank() { tankObject->SetActive(true); }
    // Plays frames up to and including the frame of the next tick.
    void NextTick() { Step(20); }

    Veltrum_CarController* car = nullptr;
    Veltrum_Engine* engine = nullptr;
    SceneObject* tankObject = nullptr;
    Veltrum_FuelTank* tank = nullptr;
    int outOfFuel = 0;
};

TEST_F(FuelTankTest, ATickBurnsByTheFrameTimeOfItsFrameAndTheEnginesSpeed) {
    ASSERT_EQ(car->OtherAddonsManager()->FuelTank(), tank);
    WakeTank();
    // At a frame time of 1/60 s and 3,000 RPM: a burn figure of 50, 0.005 litres.
    EXPECT_NEAR(tank->CurrentFuelConsumption(), 50.0f, 1e-3f);
    EXPECT_NEAR(tank->FuelTankCapacity(), 60.0f - 0.005f, 1e-5f);
    // The next tick comes a third of a second later, not a frame later.
    Step(1);
    EXPECT_NEAR(tank->FuelTankCapacity(), 60.0f - 0.005f, 1e-5f);
    NextTick();
    EXPECT_NEAR(tank->FuelTankCapacity(), 60.0f - 0.010f, 1e-5f);
    // The fill amount is taken before the tick's burn.
    EXPECT_NEAR(tank->FuelTankFillAmount(), (60.0f - 0.005f) / 60.0f, 1e-6f);
    EXPECT_EQ(outOfFuel, 0);
}

TEST_F(FuelTankTest, OnlyGoingBelowEmptyRunsDryStoppingTheEngineAndRaisingTheEventOnce) {
    WakeTank();
    const float burn = tank->CurrentFuelConsumption() * Veltrum_FuelTank::LITRES_PER_BURN;
    // Exactly one burn left: the tank reaches 0 and has not run dry.
    tank->SetFuelTankCapacity(burn);
    NextTick();
    EXPECT_EQ(tank->FuelTankCapacity(), 0.0f);
    EXPECT_TRUE(engine->EngineRunning());
    EXPECT_EQ(outOfFuel, 0);

    NextTick();
    EXPECT_EQ(tank->FuelTankCapacity(), 0.0f);
    EXPECT_FALSE(engine->EngineRunning());
    EXPECT_EQ(outOfFuel, 1);
    // With the engine off nothing burns, the last burn figure stays and the fill amount follows the tank.
    const float last = tank->CurrentFuelConsumption();
    tank->SetFuelTankCapacity(15.0f);
    NextTick();
    EXPECT_EQ(outOfFuel, 1);
    EXPECT_EQ(tank->CurrentFuelConsumption(), last);
    EXPECT_FLOAT_EQ(tank->FuelTankFillAmount(), 0.25f);
    EXPECT_EQ(tank->FuelTankCapacity(), 15.0f);
}

TEST_F(FuelTankTest, ATankThatDoesNotStopTheEngineRaisesTheEventOnEveryTick) {
    tank->SetStopEngine(false);
    tank->SetFuelTankCapacity(0.0f);
    WakeTank();
    NextTick();
    NextTick();
    EXPECT_EQ(outOfFuel, 3);
    EXPECT_TRUE(engine->EngineRunning());
    EXPECT_EQ(tank->FuelTankCapacity(), 0.0f);
}

TEST_F(FuelTankTest, RefillsNeverPassAFullTank) {
    WakeTank();
    tank->RefillQuarter();
    EXPECT_FLOAT_EQ(tank->FuelTankCapacity(), 15.0f);
    tank->SetFuelTankCapacity(50.0f);
    tank->RefillQuarter();  // lowers a fuller tank too
    EXPECT_FLOAT_EQ(tank->FuelTankCapacity(), 15.0f);

    Step();
    tank->Refill(6.0f);  // litres a second, for this frame
    EXPECT_NEAR(tank->FuelTankCapacity(), 15.1f, 1e-4f);
    EXPECT_FALSE(tank->IsTankFull());
    tank->Refill(1e6f);
    EXPECT_EQ(tank->FuelTankCapacity(), tank->FuelTankCapacityDefault());
    EXPECT_TRUE(tank->IsTankFull());
    tank->SetFuelTankCapacity(3.0f);
    tank->Refill();
    EXPECT_TRUE(tank->IsTankFull());
    EXPECT_EQ(tank->GetMaxCapacity(), 60.0f);
}

TEST_F(FuelTankTest, ACarWithoutARunningEngineBurnsNothing) {
    engine->StopEngine();
    WakeTank();
    NextTick();
    EXPECT_EQ(tank->FuelTankCapacity(), 60.0f);
    EXPECT_EQ(tank->CurrentFuelConsumption(), 0.0f);
}

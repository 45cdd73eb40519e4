/*
 * Checks how the distance a car covers is sampled and turned into experience awards, and how the
 * scene manager announces the active car. SetUp creates the scene manager and one car, and
 * collects the payload of each OnEXPGiven event in `awards`. Tests move the car by setting its
 * position and then play frames, so the distance comes from the change in position between samples
 * and not from simulated driving.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Content/EventChannel.h"
#include "engine/Content/Variable.h"
#include "engine/Core/SceneObject.h"
#include "engine/Tasks/WorkerTasks.h"
#include "engine/Widgets/FloatingTextSpawner.h"
#include "tests/support/EngineTest.h"
#include "engine/Math/Quat.h"
#include "vehicle/Controller/Veltrum.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Events.h"
#include "vehicle/Controller/Veltrum_SceneManager.h"

using namespace engine;

// A car at the wheel of which the player sits from the start, moved by hand; frames of 1/30 s, so a
// sample falls every tenth frame.
class CarControllerTest : public testing_support::EngineTest {
protected:
    static constexpr float FRAME30 = 1.0f / 30.0f;

    void SetUp() override {
        // Comes before the car, since cars are listed in this manager's AllVehicles.
        scene = SceneObject::Create("Scene Manager")->AddComponent<Veltrum_SceneManager>();
        car = MakeCar("Van");
        EventChannel::Get("OnEXPGiven")->Raised.Add([this](const EventPayload& payload) {
            // The payload must hold an int; std::get throws on any other type.
            awards.push_back(std::get<int>(payload));
        });
    }
    static Veltrum_CarController* MakeCar(const char* name) {
        return SceneObject::Create(name)->AddComponent<Veltrum_CarController>();
    }
    void Frames(int count) { Step(count, FRAME30); }
    // Drives `metres` along +Z over one sample each, `samples` times.
    void Drive(float metres, int samples) {
        for (int i = 0; i < samples; ++i) {
            Vector3 p = car->GetTransform().Position();
            car->GetTransform().SetPosition(p + Vector3(0, 0, metres));
            // Ten frames of 1/30 s make one sample interval of 1/3 s, so each move is measured as
            // a single stretch.
            Frames(10);
        }
    }

    Veltrum_SceneManager* scene = nullptr;
    Veltrum_CarController* car = nullptr;
    std::vector<int> awards;
};

TEST_F(CarControllerTest, ExperienceComesForEachTenthOfAKilometreAtTheWheelOnly) {
    // At the wheel for less than the start delay: nothing counts.
    car->SetEnabled(false);
    car->SetEnabled(true);
    // These 60 frames and the 30 after the jump make 90 / 30 = 3 s at the wheel, still within the
    // start delay, so the 500 m are lost. The 100 frames used further down, about 3.3 s, get past
    // it.
    Frames(60);
    car->GetTransform().SetPosition({0, 0, 500});
    Frames(30);
    car->SetEnabled(false);
    Frames(30);
    EXPECT_TRUE(awards.empty());

    car->SetEnabled(true);
    Frames(100);  // past the start delay, counting from here
    Drive(25.0f, 10);
    // Ten stretches of 25 m make 0.25 km, which passes the marks at 0.1 and 0.2 km: two awards of
    // 10.
    EXPECT_NEAR(car->TotalDistance(), 0.25f, 1e-4f);
    EXPECT_EQ(awards, (std::vector<int>{10, 10}));
    // The next award waits for 0.3 km.
    Drive(4.0f, 1);
    // 250 + 4 = 254 m is short of the mark at 300 m; the next 50 m bring 304 m and the third
    // award.
    EXPECT_EQ(awards.size(), 2u);
    Drive(50.0f, 1);
    EXPECT_EQ(awards.size(), 3u);
}

TEST_F(CarControllerTest, ACarTransportedAcrossTheMapHasDrivenNoFurther) {
    Frames(100);
    Drive(30.0f, 2);
    Veltrum::Transport(car, Vector3(0, 0, 1000), Quaternion(1, 0, 0, 0));
    Frames(30);
    // Only the two stretches of 30 m count, not the jump to z = 1000. Two more bring the total to
    // 0.12 km and pass the first mark.
    EXPECT_NEAR(car->TotalDistance(), 0.06f, 1e-4f);
    EXPECT_TRUE(awards.empty());
    Drive(30.0f, 2);
    EXPECT_NEAR(car->TotalDistance(), 0.12f, 1e-4f);
    EXPECT_EQ(awards.size(), 1u);
}

TEST_F(CarControllerTest, OneAwardATickHoweverFarTheCarWentWithTheTextWhereTheCarHasItsSpawner) {
    auto* text = car->GetSceneObject().AddComponent<FloatingTextSpawner>();
    Frames(100);
    // One sample passes ten marks at once but gives one award. The next tick gives another
    // although the car stands still, so a backlog is worked off a tick at a time.
    Drive(1000.0f, 1);
    EXPECT_EQ(awards.size(), 1u);
    Frames(10);
    EXPECT_EQ(awards.size(), 2u);
    EXPECT_EQ(text->SpawnedCount(), 2);
}

TEST_F(CarControllerTest, TheActiveCarIsToldOnceAndTheVariableKeepsTheLastCar) {
    std::vector<Veltrum_CarController*> told;
    Veltrum_Events::OnVehicleChangedToVehicle().Add([&](Veltrum_CarController* c) { told.push_back(c); });
    Veltrum_CarController* other = MakeCar("Pickup");
    EXPECT_EQ(scene->AllVehicles().size(), 2u);

    scene->activePlayerVehicle = car;
    // The manager notices a new active car during a frame, not on assignment, so each change needs
    // its own step.
    Step();
    ObjectVariable* variable = Veltrum_Events::ActivePlayerVehicleVariable();
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->Value().Get(), &car->GetSceneObject());
    // Leaving keeps the last car in the variable, and entering the same car again tells nobody.
    scene->activePlayerVehicle = nullptr;
    Step();
    EXPECT_EQ(variable->Value().Get(), &car->GetSceneObject());
    scene->activePlayerVehicle = car;
    Step();
    scene->activePlayerVehicle = other;
    Step();
    // The van is told once although it was set twice with null in between, so a new car is
    // compared with the last car and not with the last value.
    EXPECT_EQ(told, (std::vector<Veltrum_CarController*>{car, other}));
    EXPECT_EQ(variable->Value().Get(), &other->GetSceneObject());

    Object::DestroyImmediate(&other->GetSceneObject());
    EXPECT_EQ(scene->AllVehicles().size(), 1u);
}

TEST_F(CarControllerTest, TheMultithreadingProbeAnswersAFrameOrMoreLater) {
    // The answer comes from a worker task, so the test first waits for the workers and then gives
    // the scene frames in which to pick it up.
    EXPECT_FALSE(scene->mutlithreadingSupported);
    WorkerTasks::WaitIdle();
    Step(2);
    EXPECT_TRUE(scene->mutlithreadingSupported);
}

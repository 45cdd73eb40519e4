#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Core/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "vehicle/Controller/Veltrum.h"
#include "vehicle/Controller/Veltrum_Gearbox.h"

using namespace engine;
using Type = Veltrum_Settings::TransmissionType;
using Gear = Veltrum_Gearbox::AutomaticGear;

// A five-speed box on its own, read as "R", "N", "P" or the forward gear from 1.
class GearboxTest : public testing_support::EngineTest {
protected:
    void SetUp() override { box = SceneObject::Create("Gearbox")->AddComponent<Veltrum_Gearbox>(); }
    std::string Selected() const {
        if (box->InReverse()) return "R";
        if (box->InNeutral()) return "N";
        if (box->InPark()) return "P";
        return std::to_string(box->currentGear() + 1);
    }
    // Presses the gear keys in turn ('+' up, '-' down) and notes the gear after each.
    std::string Keys(std::string_view keys) {
        std::string seen;
        for (char key : keys) {
            key == '+' ? box->ShiftUp() : box->ShiftDown();
            seen += Selected() + " ";
        }
        return seen;
    }

    Veltrum_Gearbox* box = nullptr;
};

TEST_F(GearboxTest, TheGearKeysWalkTheManualGearsAndTheDrivingSelectorAndLeaveThePlainAutomatic) {
    EXPECT_EQ(box->transmissionType, Type::Automatic);  // from the settings
    EXPECT_EQ(Keys("+-"), "1 1 ");

    box->SetTransmissionType(Type::Manual);
    EXPECT_EQ(Keys("---+++++++-"), "N R R N 1 2 3 4 5 5 4 ");

    box->SetTransmissionType(Type::Automatic_DNRP);
    box->SetAutomaticGear(Gear::D);
    EXPECT_EQ(Keys("----++++"), "N R P P R N 1 1 ");
}

TEST_F(GearboxTest, RatiosFollowTheGearAndTheAutomaticShiftsByTheRevsButNotWhileAShiftIsUnderWay) {
    box->SetAutomaticGear(Gear::N);
    EXPECT_EQ(box->Ratio(), 0.0f);
    box->SetAutomaticGear(Gear::P);
    EXPECT_EQ(box->Ratio(), 0.0f);
    box->SetAutomaticGear(Gear::R);
    EXPECT_LT(box->Ratio(), 0.0f);
    // The plain automatic has no park or neutral: either becomes drive.
    box->SetAutomaticGear(Gear::P);
    box->SetTransmissionType(Type::Automatic);
    EXPECT_EQ(Selected(), "1");
    const float first = box->Ratio();

    box->Step(0.9f, 0.5f);  // the change from P to drive ends first
    box->Step(0.9f, 0.01f);
    EXPECT_EQ(Selected(), "2");
    EXPECT_LT(box->Ratio(), first);
    EXPECT_TRUE(box->ShiftingNow());
    box->Step(0.1f, 0.1f);  // the clutch is still open: no new shift
    EXPECT_EQ(Selected(), "2");
    box->Step(0.1f, 0.2f);
    box->Step(0.1f, 0.01f);
    EXPECT_EQ(Selected(), "1");
    box->Step(0.5f, 0.5f);
    box->Step(0.5f, 0.01f);
    EXPECT_EQ(Selected(), "1");  // between the shift points it holds

    // The manual box never shifts by itself; a revs share that is not a number changes nothing.
    box->SetTransmissionType(Type::Manual);
    box->Step(0.99f, 0.5f);
    box->Step(0.99f, 0.01f);
    EXPECT_EQ(Selected(), "1");
    box->SetTransmissionType(Type::Automatic);
    box->Step(std::nanf(""), 0.01f);
    EXPECT_EQ(Selected(), "1");
}

/*
 * Checks that raised pay events become stored player state and running sums. A test raises a named
 * channel with an int, the EconomyManager in the scene credits PlayerLocalData and adds to its own
 * sums, and the test reads both sides back. The last test begins one step earlier, with
 * GiveMoneyBehaviour raising the same channels while a PayRecorder notes the order. Player data is
 * reached through static functions and outlasts a test's objects, so the fixture unloads it before
 * and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Content/DesignerEvent.h"
#include "engine/Core/SceneObject.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "game/Economy/EconomyManager.h"
#include "game/Economy/GiveMoneyBehaviour.h"
#include "game/Events/NamedEvents.h"
#include "tests/game/PayRecorder.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Stands for a scene binding on OnMoneyGiven.
struct PaidFlag : Behaviour {
    int calls = 0;
};
// The designer call further down finds the component and its action by these strings, so both
// registrations have to match them.
CAMPER_REGISTER_TYPE(PaidFlag)
CAMPER_DESIGNER_ACTION(PaidFlag, "Mark", [](PaidFlag& f) { ++f.calls; })

}  // namespace

class EconomyTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // Unloading drops the copy in memory, and the next getter reads the file again. It comes
        // before the manager is added, so the manager starts without an earlier test's data.
        PlayerLocalData::Unload();
        economy = SceneObject::Create("Economy")->AddComponent<EconomyManager>();
    }
    void TearDown() override {
        // The base goes down first, so player data touched while the scene's objects are removed
        // is dropped by the unload after it.
        EngineTest::TearDown();
        PlayerLocalData::Unload();
    }
    static void Raise(std::string_view name, int value) { EventChannel::Get(name)->Raise(value); }

    EconomyManager* economy = nullptr;
};

TEST_F(EconomyTest, PaymentsReachThePlayerStateAndTheSumsAtOnceAlsoNegativeOnes) {
    // Starting balances are read instead of assumed, so the checks are on differences: 40 - 15
    // leaves 25 on top.
    const int sc = PlayerLocalData::GetSoftCurrency(), hc = PlayerLocalData::GetHardCurrency();
    Raise(NamedEvents::OnSCGiven, 40);
    Raise(NamedEvents::OnSCGiven, -15);
    Raise(NamedEvents::OnHCGiven, 2);
    EXPECT_EQ(PlayerLocalData::GetSoftCurrency(), sc + 25);
    EXPECT_EQ(PlayerLocalData::GetHardCurrency(), hc + 2);
    EXPECT_EQ(economy->ScEarned(), 25);
    EXPECT_EQ(economy->HcEarned(), 2);

    // What was credited is in the file already.
    PlayerLocalData::Unload();
    EXPECT_EQ(PlayerLocalData::GetSoftCurrency(), sc + 25);

    // 1,500 experience at level 1 with none: level 2 with 500 left over.
    ASSERT_EQ(PlayerLocalData::GetCurrentLevel(), 1);
    ASSERT_EQ(PlayerLocalData::GetCurrentExperience(), 0);
    Raise(NamedEvents::OnEXPGiven, 1500);
    EXPECT_EQ(PlayerLocalData::GetCurrentLevel(), 2);
    EXPECT_EQ(PlayerLocalData::GetCurrentExperience(), 500);
    // The sum keeps the full 1500, although the level-up has cut the stored experience to 500.
    EXPECT_EQ(economy->ExpEarned(), 1500);
}

TEST_F(EconomyTest, ADisabledManagerCreditsNothingAndKeepsItsSumsWhenEnabledAgain) {
    Raise(NamedEvents::OnSCGiven, 10);
    economy->SetEnabled(false);
    Raise(NamedEvents::OnSCGiven, 10);
    EXPECT_EQ(economy->ScEarned(), 10);
    economy->SetEnabled(true);
    // Enabling twice must not leave two subscriptions. With two, the raise below would count
    // double and the sum would be 30 instead of 20.
    economy->SetEnabled(false);
    economy->SetEnabled(true);
    const int before = PlayerLocalData::GetSoftCurrency();
    Raise(NamedEvents::OnSCGiven, 10);
    EXPECT_EQ(economy->ScEarned(), 20);
    EXPECT_EQ(PlayerLocalData::GetSoftCurrency(), before + 10);
}

TEST_F(EconomyTest, AGivenVanIsAddedOnceAndBecomesCurrentUnlessOneOfTheKeptVansIsOwned) {
    struct Case {
        std::vector<int> owned;
        int current;
        int given;
        int expectedCurrent;
        size_t expectedOwned;
    };
    const Case cases[] = {
        {{}, -1, 7, 7, 1},      // a first van becomes current
        {{3}, 3, 7, 7, 2},      // so does another one
        {{13}, 13, 7, 13, 2},   // an owner of 13 keeps it
        {{3, 15}, 3, 7, 3, 3},  // also when another van is current
        {{3, 7}, 3, 7, 3, 2},   // an owned van changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // The manager is shared by the rows, the owned vans must not be: each row starts from
        // reset player data.
        PlayerLocalData::Reset();
        for (int id : c.owned) PlayerLocalData::AddPlayerVehicle(id);
        // A current of -1 marks a row without a current van. The others set it after the vans are
        // added.
        if (c.current >= 0) PlayerLocalData::SetCurrentPlayerVehicle(c.current);
        Raise(NamedEvents::OnVehicleGiven, c.given);
        EXPECT_TRUE(PlayerLocalData::HasVehicle(c.given));
        // The count catches a duplicate entry: in the last row 7 is owned already, so the size
        // stays 2.
        EXPECT_EQ(PlayerLocalData::GetPlayerVehicles().size(), c.expectedOwned);
        ASSERT_NE(PlayerLocalData::GetCurrentPlayerVehicle(), nullptr);
        EXPECT_EQ(PlayerLocalData::GetCurrentPlayerVehicle()->id, c.expectedCurrent);
    }
}

TEST_F(EconomyTest, GiveMoneyRaisesOnlyTheAmountsThatAreNotZeroThenOnMoneyGiven) {
    PayRecorder pay;
    SceneObject* object = SceneObject::Create("Payer");
    // Built while inactive, so the amounts and the bound call are in place before the enable code
    // runs.
    object->SetActive(false);
    auto* flag = object->AddComponent<PaidFlag>();
    auto* give = object->AddComponent<GiveMoneyBehaviour>();
    give->SetAmounts(0, 5);
    ASSERT_TRUE(give->OnMoneyGiven.AddCall({object, "PaidFlag", "Mark", {}}));
    object->SetActive(true);  // not set to pay on enable
    EXPECT_TRUE(pay.lines.empty());

    give->GiveMoney();
    EXPECT_EQ(pay.lines, (std::vector<std::string>{"OnHCGiven(5)"}));
    EXPECT_EQ(flag->calls, 1);
    EXPECT_EQ(economy->HcEarned(), 5);

    // Paying on enable, both amounts, soft currency first.
    pay.lines.clear();
    give->SetAmounts(30, 1);
    give->SetGiveOnEnable(true);
    // The object is active already, so setting the flag pays nothing by itself. Switching off and
    // on runs the enable path once.
    give->SetEnabled(false);
    give->SetEnabled(true);
    EXPECT_EQ(pay.lines, (std::vector<std::string>{"OnSCGiven(30)", "OnHCGiven(1)"}));
    EXPECT_EQ(flag->calls, 2);
    EXPECT_EQ(economy->ScEarned(), 30);
}

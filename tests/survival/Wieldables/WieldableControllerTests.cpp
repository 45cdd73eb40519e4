/*
 * Drives the wieldables controller directly and checks its stack of equip requests against what
 * the hands end up holding. A request changes the stack at once, while the switch itself,
 * holstering the old wieldable and then equipping the new one, is spread over frames that Settle
 * runs to the end. The tests therefore look at the stack right after a call and at the hands after
 * settling. Most of them set the hotbar's starting slot to -1 so that it makes no requests of its
 * own.
 */
#include <gmock/gmock.h>

#include "survival/Wieldables/NullWieldable.h"
#include "tests/support/EngineTest.h"
#include "tests/survival/Wieldables/WieldablesFixture.h"

using testing::ElementsAre;
using namespace wieldables_test;

namespace {

class WieldableControllerTest : public WieldablesTest {
protected:
    // The controller's events as "Started:name" lines; empty hands are "Null".
    void Listen() {
        // Both a null pointer and a wieldable without a scene object, such as the empty-hands
        // entry, come out as "Null", so the expected lines need not tell them apart.
        auto name = [](IWieldable* w) {
            engine::SceneObject* object = w ? w->WieldableObject() : nullptr;
            return object ? object->Name() : std::string("Null");
        };
        // The handlers outlive this call, so they copy the local name function and reach the
        // recorder through this.
        controller->HolsteringStarted.Add(
            [=, this](IWieldable* w) { events.Record("HolsterStart", name(w)); });
        controller->HolsteringStopped.Add(
            [=, this](IWieldable* w) { events.Record("HolsterStop", name(w)); });
        controller->EquippingStarted.Add([=, this](IWieldable* w) { events.Record("EquipStart", name(w)); });
        controller->EquippingStopped.Add([=, this](IWieldable* w) { events.Record("EquipStop", name(w)); });
    }
    // Lists the stack from the base entry up, so the last element is the request that decides what
    // is held.
    std::vector<IWieldable*> Stack() const {
        std::vector<IWieldable*> list;
        for (const auto& entry : controller->EquipStack()) list.push_back(entry.Wieldable.Get());
        return list;
    }
    // In the stack empty hands are this shared instance, whereas ActiveWieldable reports them as
    // nullptr; expectations have to use the right one of the two.
    IWieldable* Empty() const { return &NullWieldable::Instance(); }

    testing_support::EventRecorder events;
};

TEST_F(WieldableControllerTest, TwoRequestsInOneFrameSwitchOneAtATimeInEventOrder) {
    MakePlayer([&] { hotbar->SetStartingSlotIndex(-1); });
    Settle();
    controller->RegisterWieldable(light);
    controller->RegisterWieldable(heavy);
    Listen();
    ASSERT_TRUE(controller->TryEquipWieldable(light));
    ASSERT_TRUE(controller->TryEquipWieldable(heavy));
    EXPECT_EQ(controller->ActiveWieldable(), light) << "the switch began inside the first call";
    Settle();
    // Heavy waits until Light is fully equipped: the second request neither cuts the first switch
    // short nor skips it. Even the empty hands are holstered first, which gives the opening pair
    // of lines.
    EXPECT_THAT(events.Lines(), ElementsAre("HolsterStart(Null)", "HolsterStop(Null)", "EquipStart(Light)",
                                            "EquipStop(Light)", "HolsterStart(Light)", "HolsterStop(Light)",
                                            "EquipStart(Heavy)", "EquipStop(Heavy)"));
    EXPECT_THAT(Stack(), ElementsAre(Empty(), light, heavy));
    EXPECT_EQ(controller->ActiveWieldable(), heavy);
}

TEST_F(WieldableControllerTest, RePushMovesToTheTopWithANewIdAndTheTopIsRefused) {
    MakePlayer([&] { hotbar->SetStartingSlotIndex(-1); });
    controller->RegisterWieldable(light);
    controller->RegisterWieldable(heavy);
    controller->TryEquipWieldable(light);
    // The id is copied out because the later pushes change the stack, and it has to be compared
    // with the id of Light's new entry.
    const int32_t first = controller->EquipStack().back().UniqueId;
    EXPECT_FALSE(controller->TryEquipWieldable(light)) << "already on top";
    controller->TryEquipWieldable(heavy);
    controller->TryEquipWieldable(light);
    // Light's older entry is gone, so a registered wieldable sits in the stack once, at its latest
    // position.
    EXPECT_THAT(Stack(), ElementsAre(Empty(), heavy, light));
    EXPECT_NE(controller->EquipStack().back().UniqueId, first);
    Settle();
    EXPECT_EQ(controller->ActiveWieldable(), light);
}

TEST_F(WieldableControllerTest, HolsteringBuriedTopAndBaseEntries) {
    MakePlayer([&] { hotbar->SetStartingSlotIndex(-1); });
    Settle();
    EXPECT_FALSE(controller->TryHolsterWieldable(nullptr)) << "only the base entry";
    controller->RegisterWieldable(light);
    controller->TryEquipWieldable(light);  // the hotbar's item
    Settle();
    controller->TryEquipWieldable(book, 1.35f);
    controller->TryEquipWieldable(heavy);
    Settle();
    // From the base up the stack is empty hands, Light, Book, Heavy. Taking Book out leaves the
    // top as it was, so no switch starts.
    ASSERT_TRUE(controller->TryHolsterWieldable(book));  // buried: the hands stay
    EXPECT_EQ(controller->State(), WieldableControllerState::None);
    EXPECT_EQ(controller->ActiveWieldable(), heavy);
    // The requested 10 is limited to 5, and the 0.1 asked for further down is raised to 0.25, so
    // holster speeds stay within 0.25 to 5.
    ASSERT_TRUE(controller->TryHolsterWieldable(heavy, 10.0f));  // the top: the one below comes back
    EXPECT_FLOAT_EQ(controller->HolsterSpeed(), 5.0f);
    Settle();
    EXPECT_EQ(controller->ActiveWieldable(), light);
    controller->TryEquipWieldable(book, 0.1f);
    EXPECT_FLOAT_EQ(controller->HolsterSpeed(), 0.25f);
    engine::SceneObject* stray = engine::SceneObject::Create("Stray");
    EXPECT_FALSE(controller->TryEquipWieldable(stray->AddComponent<UsableWieldable>()));
    // The three are the base entry, Light and the Book pushed just above; the stray was never
    // pushed.
    EXPECT_EQ(controller->EquipStack().size(), 3u) << "refused: the stack is unchanged";
    EXPECT_TRUE(log.Contains("The wieldable: ''Stray'' is not registered."));
}

TEST_F(WieldableControllerTest, FreshIdsAreNeverEmptyHandsNorTheRequestInForce) {
    MakePlayer([&] { hotbar->SetStartingSlotIndex(-1); });
    controller->RegisterWieldable(light);
    // The first equip takes 7. The request for empty hands takes nothing from the list, and the
    // re-push uses up 0, 7 and 9; one draw more would make at() throw and fail the test.
    std::vector<int32_t> draws{7, 0, 7, 9};
    size_t next = 0;
    controller->SetUniqueIdSource([&] { return draws.at(next++); });
    controller->TryEquipWieldable(light);
    Settle();
    Listen();
    // No frame runs between these two calls, so the request with id 7 is still the one in force
    // when Light is pushed again. Reusing 7 would make the new request look like the one already
    // served.
    controller->TryEquipWieldable(nullptr);
    controller->TryEquipWieldable(light);  // 0 and 7 (in force) are drawn again
    EXPECT_EQ(controller->EquipStack().back().UniqueId, 9);
    Settle();
    EXPECT_EQ(events.Count("HolsterStart(Light)"), 1) << "the re-push is a new request";
    EXPECT_EQ(controller->ActiveWieldable(), light);
}

TEST_F(WieldableControllerTest, TheEquipCallbackRunsTheFrameAfterEquippingStarts) {
    MakePlayer([&] { hotbar->SetStartingSlotIndex(-1); });
    controller->RegisterWieldable(light);
    Settle();
    int called = 0;
    controller->TryEquipWieldable(light, 1.0f, [&] { ++called; });
    // Equipping is requested with empty hands, yet the callback must not run inside the call
    // itself; it comes with the next frame, and finishing the switch must not run it again.
    EXPECT_EQ(called, 0);
    Step();
    EXPECT_EQ(called, 1);
    Settle();
    EXPECT_EQ(called, 1);
}

TEST_F(WieldableControllerTest, ACharacterDeactivatedMidSwitchSwitchesAgainOnceActive) {
    MakePlayer([&] { hotbar->SetStartingSlotIndex(-1); });
    controller->RegisterWieldable(light);
    controller->RegisterWieldable(heavy);
    Settle();
    controller->TryEquipWieldable(light);
    // Three frames are far too few to finish the switch, so the character goes inactive in the
    // middle of it.
    Step(3);
    root->SetActive(false);  // into the van
    EXPECT_FALSE(controller->IsSwitching());
    EXPECT_EQ(controller->State(), WieldableControllerState::None);
    Step(3);
    root->SetActive(true);
    // Nothing is requested again here: the stack still has Light on top, and reactivation alone
    // has to start the switch anew and bring it to Equipped.
    Settle();
    EXPECT_EQ(controller->ActiveWieldable(), light);
    EXPECT_EQ(light->State(), Wieldable::WieldableStateType::Equipped);
    EXPECT_FLOAT_EQ(Speed(), 1.0f);

    controller->TryEquipWieldable(heavy);
    Step(3);
    ASSERT_EQ(light->State(), Wieldable::WieldableStateType::Holstering);
    root->SetActive(false);
    controller->TryEquipWieldable(nullptr);  // while inactive: the stack only
    root->SetActive(true);
    Settle();
    // The newest request, empty hands, wins over the interrupted switch to Heavy. Light, caught
    // while holstering, must still end up hidden and inactive, and Heavy must not have been left
    // half equipped.
    EXPECT_EQ(controller->ActiveWieldable(), nullptr);
    EXPECT_EQ(light->State(), Wieldable::WieldableStateType::Hidden);
    EXPECT_FALSE(light->GetSceneObject().ActiveSelf());
    EXPECT_EQ(heavy->State(), Wieldable::WieldableStateType::Hidden);
    EXPECT_FLOAT_EQ(Speed(), 1.0f);
}

TEST_F(WieldableControllerTest, UnregisteringPutsItAwayAndForgetsIt) {
    MakePlayer([&] { hotbar->SetStartingSlotIndex(-1); });
    controller->RegisterWieldable(light);
    controller->RegisterWieldable(heavy);
    controller->TryEquipWieldable(heavy);
    controller->TryEquipWieldable(light);
    Settle();
    controller->UnregisterWieldable(heavy, false);  // buried
    controller->UnregisterWieldable(light, true);   // in the hands
    Settle();
    EXPECT_EQ(controller->ActiveWieldable(), nullptr);
    // The lower entry is the base and the upper one the request that emptied the hands; both
    // unregistered wieldables have left the stack.
    EXPECT_THAT(Stack(), ElementsAre(Empty(), Empty())) << "put away by a request for empty hands";
    EXPECT_FALSE(controller->IsRegistered(heavy));
    EXPECT_FALSE(controller->TryEquipWieldable(heavy));
}

}  // namespace

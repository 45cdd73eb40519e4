/*
 * Follows single wieldables through their states and the parts attached to them: animation, audio,
 * the item binding and the speed modifier. Most tests put an item into the selected slot or ask
 * the controller, then compare states and values at chosen moments of the half-second equip and
 * holster. The rest call the wieldable or its item component directly, without any switch.
 */
#include <gmock/gmock.h>

#include "engine/Core/Time.h"
#include "survival/Inventory/ItemUtility.h"
#include "survival/Wieldables/NullWieldable.h"
#include "tests/survival/Wieldables/WieldablesFixture.h"

using testing::ElementsAre;
using testing::FloatEq;
using namespace wieldables_test;
using State = Wieldable::WieldableStateType;

namespace {

class WieldableModelTest : public WieldablesTest {};

TEST_F(WieldableModelTest, TheWeightFactorCountsExactlyFromTheEndOfEquippingToTheEndOfHolstering) {
    MakePlayer();
    Put(0, HEAVY);  // the selected slot: the hotbar equips it
    ASSERT_EQ(controller->State(), WieldableControllerState::Equipping);
    EXPECT_TRUE(heavy->GetSceneObject().ActiveSelf()) << "active from the start of equipping";
    EXPECT_FLOAT_EQ(Speed(), 1.0f);
    // Equipping lasts 0.5 s, so 0.45 is just before its end and the 0.1 that follows goes just
    // past it. The holstering below is sampled in the same way.
    Simulate(0.45f);
    EXPECT_EQ(heavy->State(), State::Equipping);
    EXPECT_FLOAT_EQ(Speed(), 1.0f);
    Simulate(0.1f);
    EXPECT_EQ(heavy->State(), State::Equipped);
    EXPECT_FLOAT_EQ(Speed(), 0.825f);

    hotbar->SelectAtIndex(1);  // empty slot: put it away
    EXPECT_EQ(heavy->State(), State::Holstering);
    Simulate(0.45f);
    EXPECT_FLOAT_EQ(Speed(), 0.825f);
    Simulate(0.1f);
    EXPECT_EQ(heavy->State(), State::Hidden);
    EXPECT_FALSE(heavy->GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(Speed(), 1.0f);
    EXPECT_EQ(heavy->GetSceneObject().GetComponent<WieldableItem>()->AttachedItem(), nullptr)
        << "unbound when the object goes";
    // The numbers are the states in order: hidden, equipping, equipped, holstering and hidden
    // again. The first 0 comes from hiding at wake.
    EXPECT_THAT(heavy->states, ElementsAre(0, 1, 2, 3, 0)) << "each state entered once";
}

TEST_F(WieldableModelTest, HolsterAtSpeedTwoTakesHalfTheTimeAndBringsItsClipsForward) {
    // The second list holds the holster clips, here one delayed by 0.4 s; at speed 2 it has to be
    // asked for after 0.4 / 2 = 0.2 s.
    MakePlayer([&] { light->SetAudio({}, {DelayedSimpleAudioData{1.0f, 0.4f, {}}}); });
    Put(0, LIGHT);
    Settle();
    controller->TryEquipWieldable(nullptr, 2.0f);
    const float start = engine::Time::GameTime();
    EXPECT_THAT(light->GetSceneObject().GetComponent<RecordingAudio>()->delays, ElementsAre(FloatEq(0.2f)));
    while (light->State() == State::Holstering) Step();
    // Half of 0.5 s is 0.25 s. The loop sees the new state only after a whole step, hence a
    // tolerance of one frame plus a little for rounding.
    EXPECT_NEAR(engine::Time::GameTime() - start, 0.25f, FRAME + 1e-4f);
    auto* animator = light->GetSceneObject().GetComponent<engine::Animator>();
    EXPECT_TRUE(animator->GetBool("Holster"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Holster Speed"), 2.0f);
}

TEST_F(WieldableModelTest, EquippingTwiceGoesThroughEquippingOnce) {
    MakePlayer();
    Put(0, LIGHT);
    ASSERT_EQ(light->State(), State::Equipping);
    // This second routine starts while the hotbar's own is still running, and it must not enter
    // the equipping state again.
    light->StartRoutine(light->Equip());
    Settle();
    EXPECT_THAT(light->states, ElementsAre(0, 1, 2));
}

TEST_F(WieldableModelTest, WeightFactorIsOneUpToAKiloAndLinearDownToSevenAndAHalf) {
    MakePlayer();
    EXPECT_FLOAT_EQ(WieldableItem::GetWeightModForItem(nullptr), 1.0f);
    EXPECT_FLOAT_EQ(WieldableItem::GetWeightModForItem(Make(LIGHT).get()), 1.0f);
    EXPECT_FLOAT_EQ(WieldableItem::GetWeightModForItem(Make(STONE).get()), 1.0f);
    // Mid weighs 4.25 kg, halfway between 1 and 7.5: (4.25 - 1) / 6.5 = 0.5, so half of the full
    // loss of 0.175 applies and the factor is 0.9125.
    EXPECT_FLOAT_EQ(WieldableItem::GetWeightModForItem(Make(MID).get()), 1.0f - 0.175f / 2.0f);
    EXPECT_FLOAT_EQ(WieldableItem::GetWeightModForItem(Make(HEAVY).get()), 0.825f);
}

TEST_F(WieldableModelTest, AWornOutItemBlocksUseUntilRepaired) {
    MakePlayer();
    auto* binder = light->GetSceneObject().GetComponent<WieldableItem>();
    // The limit is 0.01 and is itself still usable; only a value below it blocks.
    for (auto [durability, blocked] : {std::pair{0.01f, false}, {0.0099f, true}}) {
        auto item = Make(LIGHT);
        ItemUtility::GetPropertyWithId(*item, DURABILITY)->SetFloat(durability);
        binder->SetItem(item);
        EXPECT_EQ(light->blocker.IsBlocked(), blocked) << durability;
        if (blocked) {
            // The item stays bound, so the block has to follow changes of the property and not
            // just the value found when binding.
            ItemUtility::GetPropertyWithId(*item, DURABILITY)->SetFloat(40.0f);  // repaired
            EXPECT_FALSE(light->blocker.IsBlocked());
            ItemUtility::GetPropertyWithId(*item, DURABILITY)->SetFloat(0.0f);
            EXPECT_TRUE(light->blocker.IsBlocked());
        }
        binder->SetItem(nullptr);
        EXPECT_FALSE(light->blocker.IsBlocked()) << "the lock goes with the item";
    }
}

TEST_F(WieldableModelTest, CrosshairRaisesOnlyOnAChange) {
    MakePlayer();
    std::vector<int> raised;
    light->CrosshairChanged.Add([&](int index) { raised.push_back(index); });
    // The index starts at 0, so this raises nothing, and neither does the repeated 3. The reset
    // raises because it goes back from 3 to 0.
    light->SetCrosshairIndex(0);
    light->SetCrosshairIndex(3);
    light->SetCrosshairIndex(3);
    light->ResetCrosshair();
    EXPECT_THAT(raised, ElementsAre(3, 0));
}

TEST_F(WieldableModelTest, AWieldableWithoutAnAnimatorStillHidesAtWakeAndEquips) {
    MakePlayer([&] {
        // Added under the hands before the player is switched on, so it wakes together with the
        // other wieldables, but has no animator or motion part.
        engine::SceneObject* bare = engine::SceneObject::Create("Bare", &hands->GetTransform());
        bare->AddComponent<Wieldable>();
    });
    EXPECT_TRUE(log.Contains(Wieldable::NO_ANIMATOR_ERROR));
    EXPECT_TRUE(log.Contains(Wieldable::NO_MOTION_ERROR));
    auto* bare = hands->GetTransform().Find("Bare")->GetSceneObject().GetComponent<Wieldable>();
    EXPECT_FALSE(bare->GetSceneObject().ActiveSelf());
    EXPECT_EQ(bare->Animation(), nullptr);
    // Registering hands back the wieldable to equip, which is passed straight on.
    ASSERT_TRUE(controller->TryEquipWieldable(controller->RegisterWieldable(bare)));
    Settle();
    EXPECT_EQ(bare->State(), State::Equipped);
}

TEST_F(WieldableModelTest, ASecondCharacterIsRefused) {
    MakePlayer();
    engine::SceneObject* other = engine::SceneObject::Create("Other");
    auto* stranger = other->AddComponent<testing_support::PointCharacter>();
    light->SetCharacter(stranger);
    // The first owner is kept and the attempt only logged.
    EXPECT_EQ(light->Character(), character);
    EXPECT_TRUE(log.Contains(Wieldable::CHARACTER_CHANGED_ERROR));
}

}  // namespace

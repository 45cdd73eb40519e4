/*
 * Tests the hotbar, which turns the selected holster slot into equip requests on the controller.
 * Changes of selection, of the slot's contents, death, respawn, loading and pickups all feed into
 * that one path, and the outcome is read from the controller after Settle. The fixture also logs
 * each holstering with its speed, which shows whether the hotbar really re-equipped or left the
 * hands alone.
 */
#include <gmock/gmock.h>

#include "character/Damage/DamageArgs.h"
#include "engine/Serialization/Archive.h"
#include "foundation/Utilities/DravonExtensions.h"
#include "survival/Interaction/SimpleInteractable.h"
#include "survival/Inventory/ItemUtility.h"
#include "survival/Inventory/WieldableItemPickup.h"
#include "survival/Wieldables/IWieldableControllerCC.h"
#include "survival/Wieldables/IWieldableInventory.h"
#include "tests/survival/Wieldables/WieldablesFixture.h"

using testing::ElementsAre;
using namespace wieldables_test;
using State = Wieldable::WieldableStateType;

namespace {

class HotbarTest : public WieldablesTest {
protected:
    // Light in slot 0, Heavy in slot 1, slot 0 selected and in the hands.
    void MakeStocked(const std::function<void()>& prepare = {}) {
        MakePlayer(prepare);
        Put(0, LIGHT);
        Put(1, HEAVY);
        Settle();
        holsters.clear();
        controller->HolsteringStarted.Add([this](IWieldable* w) {
            holsters.push_back(w == light ? "Light" : w == heavy ? "Heavy" : "other");
            speeds.push_back(controller->HolsterSpeed());
        });
    }
    std::vector<std::string> holsters;
    std::vector<float> speeds;
};

TEST_F(HotbarTest, SelectionIsClampedToTheHolster) {
    MakeStocked();
    std::vector<int> changes;
    hotbar->SelectedIndexChanged.Add([&](int i) { changes.push_back(i); });
    hotbar->SelectAtIndex(99);
    // The holster has 8 slots, so 99 becomes 7, the last one. At the other end -5 becomes -1,
    // which means no slot and empties the hands.
    EXPECT_EQ(hotbar->SelectedIndex(), 7);
    hotbar->SelectAtIndex(1);
    Settle();
    EXPECT_EQ(controller->ActiveWieldable(), heavy);
    hotbar->SelectAtIndex(-5);
    Settle();
    EXPECT_EQ(hotbar->SelectedIndex(), -1);
    EXPECT_EQ(hotbar->PreviousIndex(), 1);
    EXPECT_EQ(controller->ActiveWieldable(), nullptr);
    // The event carries the clamped index, not the requested one.
    EXPECT_THAT(changes, ElementsAre(7, 1, -1));
}

TEST_F(HotbarTest, ReSelectingBringsTheSlotBackOnlyWhenSomethingElseHoldsTheHands) {
    MakeStocked();
    hotbar->SelectAtIndex(0);  // its own wieldable is in the hands
    // No switch may start, or the player would see the item put away and drawn again for nothing.
    EXPECT_EQ(controller->State(), WieldableControllerState::None);
    EXPECT_TRUE(holsters.empty());

    controller->TryEquipWieldable(book, 1.35f);
    Settle();
    hotbar->SelectAtIndex(0);
    Settle();
    EXPECT_EQ(controller->ActiveWieldable(), light);

    // Sleep puts the held item away; selecting the slot again brings it back.
    IWieldableControllerCC::Of(*character).TryEquipWieldable(nullptr, 1.3f);
    Settle();
    EXPECT_EQ(controller->ActiveWieldable(), nullptr);
    hotbar->SelectAtIndex(0);
    Settle();
    EXPECT_EQ(controller->ActiveWieldable(), light);
    // The slot's own item object has to be bound to the wieldable again, not just the right model
    // shown.
    EXPECT_EQ(light->GetSceneObject().GetComponent<WieldableItem>()->AttachedItem(), Holster()[0].Item());
}

TEST_F(HotbarTest, AStackChangeReEquipsAtTheDropSpeedAndAPropertyChangeDoesNot) {
    MakeStocked();
    Holster()[0].Item()->SetStackCount(2);
    // The holstering starts inside SetStackCount, before any frame has run.
    EXPECT_THAT(holsters, ElementsAre("Light"));
    EXPECT_THAT(speeds, ElementsAre(1.45f));
    Settle();
    EXPECT_EQ(controller->ActiveWieldable(), light);
    ItemUtility::GetPropertyWithId(*Holster()[0].Item(), DURABILITY)->SetFloat(3.0f);
    Settle();
    // The list still holds the single entry from the stack change, so wear on the item in use does
    // not interrupt it.
    EXPECT_THAT(holsters, ElementsAre("Light"));
}

TEST_F(HotbarTest, DroppingWhileSwitchingNeedsForceAndOnlyDropsWhatIsInTheHands) {
    MakeStocked();
    hotbar->SelectAtIndex(1);
    ASSERT_NE(controller->State(), WieldableControllerState::None);
    hotbar->DropWieldable();
    EXPECT_TRUE(Holster()[1].HasItem()) << "switching";
    Settle();
    // Book now covers Heavy in the stack while slot 1 stays selected, so the selected item and the
    // held one differ.
    controller->TryEquipWieldable(book);
    Settle();
    hotbar->DropWieldable();
    EXPECT_TRUE(Holster()[1].HasItem()) << "not in the hands";
    // Taking Book off the top uncovers Heavy, and the same call to drop now succeeds.
    controller->TryHolsterWieldable(book);
    Settle();
    hotbar->DropWieldable();
    EXPECT_FALSE(Holster()[1].HasItem());
    Settle();
    EXPECT_EQ(controller->ActiveWieldable(), nullptr);
}

TEST_F(HotbarTest, DeathPutsAwayAndRespawnSelectsTheSameSlot) {
    MakeStocked([&] { hotbar->SetDropOnDeath(true); });
    // Damage never kills here; whatever kills the character raises the event.
    health->Death.Raise(DamageArgs::Default);
    // Death clears the selection at once, and the hotbar has to remember slot 0 on its own for the
    // respawn.
    EXPECT_EQ(hotbar->SelectedIndex(), -1);
    EXPECT_FALSE(Holster()[0].HasItem()) << "dropped on death";
    // Refilled while nothing is selected, so it is the respawn that equips this new item.
    Put(0, LIGHT);
    health->Respawn.Raise();
    EXPECT_EQ(hotbar->SelectedIndex(), 0);
    Settle();
    EXPECT_EQ(controller->ActiveWieldable(), light);
}

TEST_F(HotbarTest, ATemplateIsMadeAndRegisteredOnFirstUse) {
    MakeStocked();
    // Before the first use this lookup returns the template itself; selecting a slot with such an
    // item makes the instance that the other lookup returns.
    IWieldable* kept = hotbar->GetWieldableWithId(MID);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(DravonExtensions::IsMoldpiece(*kept->WieldableObject())) << "kept as the template until used";
    Put(2, MID);
    hotbar->SelectAtIndex(2);
    IWieldable* made = hotbar->GetWieldableInstanceWithId(MID);
    ASSERT_NE(made, kept);
    EXPECT_TRUE(controller->IsRegistered(made));
    EXPECT_EQ(&made->WieldableObject()->GetTransform().Parent()->GetSceneObject(), hands);
    Settle();
    EXPECT_EQ(controller->ActiveWieldable(), made);
    // No wieldable refers to this kind, so there is nothing to make an instance from.
    EXPECT_EQ(hotbar->GetWieldableInstanceWithId(STONE), nullptr);
}

TEST_F(HotbarTest, TheSelectionComesBackThroughASaveSlotRecord) {
    MakeStocked();
    hotbar->SelectAtIndex(1);
    engine::ArchiveWriter writer;
    writer.WriteRecord(hotbar->SaveMembers().get());
    auto record = engine::ArchiveReader(writer.Bytes()).ReadRecord();
    // The old player is switched off before MakePlayer builds a second one and points the
    // fixture's members at it. The record is loaded before the new player becomes active, so it
    // settles the first selection.
    root->SetActive(false);
    MakePlayer([&] { hotbar->LoadMembers(*record); });
    // The record holds the selection and not the items; filling the selected slot is what starts
    // the equip.
    Put(1, HEAVY);
    EXPECT_EQ(hotbar->SelectedIndex(), 1);
    EXPECT_EQ(hotbar->PreviousIndex(), 0);
    Settle();
    EXPECT_EQ(controller->ActiveWieldable(), heavy);
}

TEST_F(HotbarTest, WithoutAHolsterNothingIsSelectedAndNothingHappens) {
    // The container is there under another name, so the hotbar finds no holster, and even a forced
    // drop must do nothing.
    MakePlayer({}, "Pockets");
    EXPECT_EQ(hotbar->Holster(), nullptr);
    hotbar->SelectAtIndex(3);
    hotbar->DropWieldable(true);
    EXPECT_EQ(hotbar->SelectedIndex(), -1);
    EXPECT_EQ(controller->ActiveWieldable(), nullptr);
}

}  // namespace

namespace {

TEST_F(HotbarTest, APickupIntoTheHolsterSelectsItAndPutsItInTheHands) {
    MakeStocked();
    engine::SceneObject* object = engine::SceneObject::Create("HeavyPickup");
    // Kept inactive until the item is set, so the pickup does not wake without one.
    object->SetActive(false);
    auto* interactable = object->AddComponent<SimpleInteractable>();
    auto* pickup = object->AddComponent<WieldableItemPickup>();
    pickup->SetItem(MID);
    object->SetActive(true);
    Step();
    interactable->OnInteract(*character);
    // Slots 0 and 1 are taken, so the item lands in slot 2, the first free one.
    ASSERT_TRUE(Holster()[2].HasItem());
    EXPECT_EQ(Holster()[2].Item()->Id(), MID);
    EXPECT_EQ(hotbar->SelectedIndex(), 2);
    Settle();
    EXPECT_EQ(controller->ActiveWieldable(), hotbar->GetWieldableInstanceWithId(MID));
}

}  // namespace

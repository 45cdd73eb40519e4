/*
 * Checks how equipping moves a wieldable into the holster and selects its slot on the hotbar.
 * MakePlayer chooses the holster size and the selected index, and a fake hotbar on the player's
 * object records what the action selects. Results are read straight after Perform with no step
 * between, so the action must finish its work within that call.
 */
#include <gmock/gmock.h>

#include "engine/Core/Behaviour.h"
#include "survival/ItemActions/EquipAction.h"
#include "survival/Wieldables/IWieldableInventory.h"
#include "tests/survival/ItemActions/ItemActionFixture.h"

namespace {

class FakeHotbar final : public engine::Behaviour, public IWieldableInventory {
public:
    engine::Behaviour& AsBehaviour() override { return *this; }
    const engine::Behaviour& AsBehaviour() const override { return *this; }
    int SelectedIndex() const override { return selected; }
    int PreviousIndex() const override { return -1; }
    IWieldable* GetWieldableWithId(int32_t) override { return nullptr; }
    IWieldable* GetWieldableInstanceWithId(int32_t) override { return nullptr; }
    // Counts selections made through the interface; tests that write `selected` directly do not
    // add to it.
    void SelectAtIndex(int index) override {
        selected = index;
        ++selections;
    }
    void DropWieldable(bool) override {}
    // -1 stands for no slot selected, the state in which a full holster has nothing to trade with.
    int selected = -1;
    int selections = 0;
};

// A rifle in the backpack, the axe in a holster of `holster` slots.
class EquipActionTest : public ItemActionTest {
protected:
    void MakePlayer(int holster, int selected) {
        PlayerLocalData::SetBackpackContainerCapacity(4);
        inventory = Player(Startup({Entry("Backpack", 4, {}, {Give(RIFLE, 1), Give(BEANS, 2)}),
                                    Entry("Holster", holster, {WIELDABLE}, {Give(AXE, 1)})}),
                           [this, selected](Inventory& inv) {
                               hotbar = inv.GetSceneObject().AddComponent<FakeHotbar>();
                               hotbar->selected = selected;
                           });
        action = engine::DataAsset::CreateInstance<EquipAction>();
        action->SetWieldableTag(WIELDABLE);
    }
    std::unique_ptr<EquipAction> action;
    FakeHotbar* hotbar = nullptr;
};

TEST_F(EquipActionTest, AWieldableGoesIntoTheHolsterAndIsSelectedAtOnce) {
    MakePlayer(2, -1);
    // Beans lack the wieldable tag, and the axe already lies in the holster; the slot form refuses
    // both.
    EXPECT_FALSE(action->Perform(SlotOf(0, 1), *character, 1.0f));
    EXPECT_FALSE(action->Perform(SlotOf(1, 0), *character, 1.0f));
    ASSERT_TRUE(action->Perform(SlotOf(0, 0), *character, 1.0f));
    EXPECT_EQ(Contents(Container(0)), "- 1:2 - -");
    EXPECT_EQ(Contents(Container(1)), "5:1 6:1");
    // The rifle took the first free holster slot, index 1, and that index is what gets selected.
    EXPECT_EQ(hotbar->selected, 1);
}

TEST_F(EquipActionTest, AFullHolsterTradesWithTheSelectedSlotOrStaysAsItIsWithoutOne) {
    MakePlayer(1, -1);
    action->Perform(SlotOf(0, 0), *character, 1.0f);
    // With nothing selected the rifle (6) stays in the backpack and the axe (5) in the holster.
    EXPECT_EQ(Contents(Container(0)), "6:1 1:2 - -");
    EXPECT_EQ(Contents(Container(1)), "5:1");

    hotbar->selected = 0;
    // Slot 0 is now selected, so rifle and axe change places.
    action->Perform(SlotOf(0, 0), *character, 1.0f);
    EXPECT_EQ(Contents(Container(0)), "5:1 1:2 - -");
    EXPECT_EQ(Contents(Container(1)), "6:1");
}

TEST_F(EquipActionTest, TheItemFormSelectsWhereTheItemLiesOrHolstersALooseOne) {
    MakePlayer(3, 1);
    action->Perform(SlotOf(1, 0).Item(), *character, 1.0f);
    EXPECT_EQ(hotbar->selected, 0);
    action->Perform(SlotOf(1, 0).Item(), *character, 1.0f);
    // The axe's slot is already selected, so the second call does not select it again.
    EXPECT_EQ(hotbar->selections, 1);

    // This axe lies in no container: it goes to the first free slot, 1, and is selected there.
    // Loose beans are refused for want of the tag.
    action->Perform(Make(AXE, 1), *character, 1.0f);
    EXPECT_EQ(Contents(Container(1)), "5:1 5:1 -");
    EXPECT_EQ(hotbar->selected, 1);
    EXPECT_FALSE(action->Perform(Make(BEANS, 1), *character, 1.0f));
}

}  // namespace

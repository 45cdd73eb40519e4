/*
 * Checks what dismantling gives back: materials scaled by efficiency and durability, the notices
 * shown, and what happens to the surplus. The knife's blueprint and efficiency live in `data`,
 * which its definition refers to, so a test can change them before or after building the player.
 * Most checks use a modifier of 0 to finish within Perform, while the wait itself is tested
 * through GetDuration and by changing the slot halfway.
 */
#include <gmock/gmock.h>

#include "survival/Inventory/CraftingData.h"
#include "survival/Inventory/ItemProperty.h"
#include "survival/Inventory/ItemUtility.h"
#include "survival/ItemActions/DismantleAction.h"
#include "tests/survival/ItemActions/ItemActionFixture.h"
#include "tests/survival/Notices.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The knife in the holster takes apart into wood (stacks of 10); its durability is property 7.
class DismantleActionTest : public ItemActionTest {
protected:
    static constexpr int32_t DURABILITY = 7, KNIFE = 9;

    // The JSON is written in the constructor because SetUp already looks the knife up by id. The
    // ids in the text must match DURABILITY and KNIFE.
    DismantleActionTest() {
        Write("ItemProperties/Durability.json",
              R"({"$type": "ItemPropertyDefinition", "_id": 7, "_propertyName": "Durability", "_propertyType": 2})");
        Kind("Knife", KNIFE, 1, 1, WIELDABLE,
             R"(, "_properties": [{"_itemPropertyId": 7, "_useRandomValue": false, "_valueRange": [100, 0]}])");
    }
    void SetUp() override {
        data = engine::DataAsset::CreateInstance<CraftingData>();
        data->SetDismantleEfficiency(0.75f);
        DataDefinition<ItemDefinition>::GetWithId(KNIFE)->SetData({engine::Ref<ItemData>(data.get())});
        action = engine::DataAsset::CreateInstance<DismantleAction>();
        action->SetDurabilityProperty(DURABILITY);
    }
    // Hides the base method and calls it by its qualified name, since the base sets the pickup
    // template that makes drops countable. With no wood asked for, the backpack starts empty.
    Inventory* MakePlayer(int backpack = 10, int wood = 0) {
        PlayerLocalData::SetBackpackContainerCapacity(backpack);
        std::vector<ItemGenerator> items;
        if (wood > 0) items.push_back(Give(WOOD, wood));
        return ItemActionTest::MakePlayer(Startup(
            {Entry("Backpack", backpack, {}, std::move(items)), Entry("Holster", 2, {WIELDABLE}, {Give(KNIFE, 1)})}));
    }
    // Dismantles at once (modifier 0) the item in the slot.
    void DismantleNow(ItemSlot& slot) { ASSERT_TRUE(action->Perform(slot, *character, 0.0f)); }

    std::unique_ptr<CraftingData> data;
    std::unique_ptr<DismantleAction> action;
    Notices notices;
};

TEST_F(DismantleActionTest, TheWaitIsPerBlueprintEntryAndAnEmptyBlueprintCannotBeDismantled) {
    MakePlayer();
    EXPECT_FALSE(action->Perform(SlotOf(1, 0), *character, 1.0f));
    // Backpack slot 0 is empty here, which is refused just like the knife without a blueprint.
    EXPECT_FALSE(action->Perform(SlotOf(0, 0), *character, 1.0f));
    data->SetBlueprint({CraftRequirement(WOOD, 3), CraftRequirement(BEANS, 1)});
    // Two entries take 4 s, so each costs 2 s whatever its amount; the 3 wood do not lengthen it.
    EXPECT_FLOAT_EQ(action->GetDuration(SlotOf(1, 0), *character), 4.0f);
    EXPECT_FLOAT_EQ(action->GetDuration(SlotOf(0, 1), *character), 0.0f);
    data->SetDismantleEfficiency(0.01f);
    EXPECT_FALSE(action->IsPerformable(SlotOf(1, 0), *character));
}

TEST_F(DismantleActionTest, WearScalesTheMaterialsRoundedUp) {
    struct Case {
        float durability;
        int wood;
        const char* added;
    };
    data->SetBlueprint({CraftRequirement(WOOD, 3)});
    // 0.5 x 0.75 x 3 is 1.125; nothing given still says so.
    for (const Case& c : {Case{50, 2, "Info: AddedKey Wood x 2"}, Case{100, 3, "Info: AddedKey Wood x 3"},
                          Case{0, 0, "Info: AddedKey Wood"}}) {
        SCOPED_TRACE(c.durability);
        // A fresh player for each case, as dismantling uses up the knife.
        MakePlayer();
        ItemProperty* durability = ItemUtility::GetPropertyWithId(*SlotOf(1, 0).Item(), DURABILITY);
        ASSERT_NE(durability, nullptr);
        durability->SetFloat(c.durability);
        // `notices` belongs to the fixture, so lines from the previous case would otherwise still
        // be there.
        notices.lines.clear();
        DismantleNow(SlotOf(1, 0));
        EXPECT_EQ(inventory->GetItemsCount(WOOD), c.wood);
        EXPECT_THAT(notices.lines, ElementsAre("Error: DismantledKey Knife", c.added));
    }
}

TEST_F(DismantleActionTest, WhatDoesNotFitIsDroppedInFullStacks) {
    data->SetDismantleEfficiency(1.0f);
    data->SetBlueprint({CraftRequirement(WOOD, 25)});
    // One slot holding 5 of a stack of 10 leaves room for 5, and the holster takes only
    // wieldables. At full durability and efficiency 1 all 25 wood come back.
    MakePlayer(1, 5);
    notices.lines.clear();
    DismantleNow(SlotOf(1, 0));
    Step();
    // 5 fit beside the 5 already there; 20 go as two full stacks.
    EXPECT_EQ(inventory->GetItemsCount(WOOD), 10);
    EXPECT_THAT(Dropped(), ElementsAre(10, 10));
    EXPECT_THAT(notices.lines, ElementsAre("Error: DismantledKey Knife"));
}

TEST_F(DismantleActionTest, ASlotEmptiedOrRefilledDuringTheWaitGivesNothing) {
    data->SetBlueprint({CraftRequirement(WOOD, 3)});
    MakePlayer();
    ItemSlot& holster = SlotOf(1, 0);
    ASSERT_TRUE(action->Perform(holster, *character, 1.0f));
    // Keeps the knife alive outside the slot so the second half can put it back.
    std::shared_ptr<IItem> knife = holster.Item();
    holster.SetItem(nullptr);
    // One blueprint entry waits 2 s; 25 steps of 0.1 s run past that.
    Step(25, 0.1f);
    holster.SetItem(knife);
    ASSERT_TRUE(action->Perform(holster, *character, 1.0f));
    // The slot is filled again when the wait ends, but with another item, so having something in
    // the slot is not enough for the action to go on.
    holster.SetItem(Make(RIFLE, 1));
    Step(25, 0.1f);
    EXPECT_EQ(inventory->GetItemsCount(WOOD), 0);
    EXPECT_THAT(notices.lines, IsEmpty());
}

}  // namespace

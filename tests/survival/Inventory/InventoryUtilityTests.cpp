/*
 * Checks the helper functions that search inventories and containers, move items between slots,
 * and adjust stacks and properties. Some tests build a character's inventory from startup entries,
 * while others use free-standing containers made by Box, which have no inventory and so only their
 * own restrictions. Results are mostly compared as text from Contents, with one entry per slot:
 * the item id and count, such as "3:10", or "-" for an empty slot. A failed move is followed by a
 * look at the slots, because some failures leave everything in place and others have already moved
 * part of a stack.
 */
#include <gmock/gmock.h>

#include "survival/Inventory/InventoryUtility.h"
#include "survival/Inventory/ItemSlotUtility.h"
#include "survival/Inventory/ItemTagRestriction.h"
#include "survival/Inventory/ItemUtility.h"
#include "survival/Inventory/ItemWeightRestriction.h"
#include "survival/Wieldables/IWieldableControllerCC.h"
#include "survival/Wieldables/IWieldableInventory.h"
#include "survival/Wieldables/WieldableItemConstants.h"
#include "tests/survival/CharacterInventoryFixture.h"

using testing::ElementsAre;

namespace {

// The restrictions are taken by value and moved on, since a vector of unique_ptr can't be copied.
std::unique_ptr<ItemContainer> Box(const std::string& name, int size, std::vector<std::unique_ptr<ItemRestriction>> r = {}) {
    return std::make_unique<ItemContainer>(nullptr, name, size, std::move(r));
}

// Collects move-only restrictions into one list in argument order. Make is already taken in these
// tests for creating items.
template <class... R>
std::vector<std::unique_ptr<ItemRestriction>> Rules(std::unique_ptr<R>... restrictions) {
    std::vector<std::unique_ptr<ItemRestriction>> list;
    (list.push_back(std::move(restrictions)), ...);
    return list;
}

// The tag id is written as a plain 1 and has to stay equal to WIELDABLE; the HasTag check on the
// holster in ContainerQueries depends on it.
std::unique_ptr<ItemTagRestriction> WieldablesOnly() {
    return std::make_unique<ItemTagRestriction>(ItemTagRestriction::AllowType::OnlyWithTags,
                                                std::vector<DataIdReference<ItemTagDefinition>>{1});
}

}  // namespace

class InventoryUtilityTest : public CharacterInventoryTest {
protected:
    // Backpack of 3, holster of 2 for wieldables, an untagged pouch of 2.
    Inventory* Standard() {
        // Set before Player creates the inventory, and kept equal to the size in the Backpack
        // entry. The weight of 100 is generous enough that slots and tags, not weight, decide
        // these tests.
        PlayerLocalData::SetBackpackContainerCapacity(3);
        PlayerLocalData::SetBackpackWeight(100);
        return Player(Startup({Entry("Backpack", 3, {}, {Give(WOOD, 4)}), Entry("Holster", 2, {WIELDABLE}, {Give(AXE, 1)}),
                               Entry("Pouch", 2, {}, {Give(WOOD, 2)})}));
    }
};

TEST_F(InventoryUtilityTest, ContainersAreFoundByNameTagAndRestriction) {
    Inventory* inventory = Standard();
    const auto& c = inventory->Containers();
    EXPECT_EQ(WieldableItemConstants::WIELDABLE_TAG(), WIELDABLE);
    EXPECT_EQ(InventoryUtility::GetContainerWithName(*inventory, "Pouch"), c[2]);
    // Names are matched with regard to case, so "pouch" finds nothing.
    EXPECT_EQ(InventoryUtility::GetContainerWithName(*inventory, "pouch"), nullptr);
    EXPECT_EQ(InventoryUtility::GetContainerWithTag(*inventory, WieldableItemConstants::WIELDABLE_TAG()), c[1]);
    // Tag 0 asks for containers without a tag restriction, so it finds the backpack and the pouch
    // but not the holster. A tag that no container asks for gives null.
    EXPECT_EQ(InventoryUtility::GetContainerWithTag(*inventory, 0), c[0]);
    EXPECT_EQ(InventoryUtility::GetContainerWithTag(*inventory, 2), nullptr);
    EXPECT_THAT(InventoryUtility::GetContainersWithTag(*inventory, 0), ElementsAre(c[0], c[2]));
    EXPECT_THAT(InventoryUtility::GetContainersWithTag(*inventory, WIELDABLE), ElementsAre(c[1]));

    // Filled alongside the returned containers, so the first restriction belongs to the first
    // container.
    std::vector<ItemTagRestriction*> tags;
    EXPECT_THAT(InventoryUtility::GetContainersWithRestriction<ItemTagRestriction>(*inventory, tags), ElementsAre(c[1]));
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0], c[1]->Restrictions()[0].get());
    // The predicate narrows the search to restrictions that satisfy it. The holster's has a tag,
    // so asking for empty tag lists finds nothing.
    EXPECT_TRUE(InventoryUtility::GetContainersWithRestriction<ItemTagRestriction>(
                    *inventory, tags, [](const ItemTagRestriction& r) { return r.Tags().empty(); })
                    .empty());
    ItemWeightRestriction* weight = nullptr;
    // Looks only at the inventory's own restrictions: the weight limit is found, but the holster's
    // tag restriction is not.
    EXPECT_TRUE(InventoryUtility::TryGetRestriction(*inventory, weight));
    ItemTagRestriction* tag = nullptr;
    EXPECT_FALSE(InventoryUtility::TryGetRestriction(*inventory, tag));

    ItemSlot* slot = nullptr;
    const IItem* axe = (*c[1])[0].Item().get();
    ASSERT_TRUE(InventoryUtility::TryGetSlotOfItem(*inventory, axe, slot));
    EXPECT_EQ(slot, &(*c[1])[0]);
    // A failed search resets the slot to null, so the slot found just before doesn't linger.
    EXPECT_FALSE(InventoryUtility::TryGetSlotOfItem(*inventory, nullptr, slot));
    EXPECT_EQ(slot, nullptr);
}

TEST_F(InventoryUtilityTest, ItemsAreCountedEverywhereButAddedAndRemovedByNameInTheFirstContainer) {
    Inventory* inventory = Standard();
    EXPECT_EQ(InventoryUtility::GetItemCount(*inventory, "Wood"), 6);
    // Counting sees 4 in the backpack and 2 in the pouch, but removal stays in the backpack: of 5
    // asked, 4 come out and the pouch keeps its 2.
    EXPECT_EQ(InventoryUtility::RemoveItem(*inventory, "Wood", 5), 4);
    EXPECT_EQ(InventoryUtility::GetItemCount(*inventory, "Wood"), 2);
    // The emptied backpack takes all 12 as 10 and 2, without touching the stack in the pouch.
    EXPECT_EQ(InventoryUtility::AddItem(*inventory, "Wood", 12), 12);
    EXPECT_EQ(Contents(*inventory->Containers()[0]), "3:10 3:2 -");
    // An unknown name and counts of zero or below change nothing and return 0.
    EXPECT_EQ(InventoryUtility::AddItem(*inventory, "Nothing", 1), 0);
    EXPECT_EQ(InventoryUtility::AddItem(*inventory, "Wood", 0), 0);
    EXPECT_EQ(InventoryUtility::RemoveItem(*inventory, "Wood", -1), 0);
}

TEST_F(InventoryUtilityTest, TryAddOffersTheRestOfAStackToEveryContainer) {
    Inventory* inventory = Standard();
    // The backpack has room for 5, the holster refuses wood, and the pouch takes the rest.
    inventory->Containers()[0]->AddItem(WOOD, 21);
    // The starting 4 and the 21 added make 25, which is two full stacks and one of 5.
    EXPECT_EQ(Contents(*inventory->Containers()[0]), "3:10 3:10 3:5");
    auto wood = Make(WOOD, 10);
    std::string reason;
    // Five fill the backpack's last stack and five join the 2 in the pouch. The result is the sum
    // over the containers, and the passed stack ends at 0.
    EXPECT_EQ(InventoryUtility::TryAddItem(*inventory, wood, reason), 10);
    EXPECT_EQ(wood->StackCount(), 0);
    EXPECT_EQ(Contents(*inventory->Containers()[2]), "3:7 -");

    // A single item into a full backpack and a holster that refuses it by tag.
    auto pouch = inventory->Containers()[2];
    pouch->AddItem(WATER, 4);
    auto beans = Make(BEANS, 1);
    const std::string holsterReason = inventory->Containers()[1]->Restrictions()[0]->GetRejectionString();
    // Without the pouch only the full backpack and the holster remain. The reason handed back is
    // the holster's, which is the last container asked.
    inventory->RemoveContainer(pouch);
    EXPECT_EQ(InventoryUtility::TryAddItem(*inventory, beans, reason), 0);
    EXPECT_EQ(reason, holsterReason);
}

TEST_F(InventoryUtilityTest, ContainerQueries) {
    auto box = Box("Box", 4);
    EXPECT_TRUE(ItemContainerUtility::IsEmpty(*box));
    EXPECT_EQ(ItemContainerUtility::GetFirstEmptySlotOrDefault(*box), &(*box)[0]);
    // Forty wood make four stacks of 10, exactly the size of the box.
    box->AddItem(WOOD, 40);
    EXPECT_TRUE(ItemContainerUtility::IsFull(*box));
    // With no empty slot left the first slot is returned, so a caller can't take the result as
    // proof of an empty one. Null comes back only from a container with no slots, as below.
    EXPECT_EQ(ItemContainerUtility::GetFirstEmptySlotOrDefault(*box), &(*box)[0]);
    EXPECT_EQ(ItemContainerUtility::GetIndexOfItem(*box, (*box)[2].Item().get()), 2);
    EXPECT_EQ(ItemContainerUtility::GetIndexOfItem(*box, nullptr), -1);
    EXPECT_EQ(ItemContainerUtility::RemoveItem(*box, "Wood", 15), 15);
    EXPECT_EQ(ItemContainerUtility::GetItemCount(*box, "Wood"), 25);
    EXPECT_FALSE(ItemContainerUtility::HasTag(*box, WIELDABLE));

    auto none = Box("None", 0);
    EXPECT_EQ(ItemContainerUtility::GetFirstEmptySlotOrDefault(*none), nullptr);
    // A container of size 0 counts as full, since it has no slot that could take an item.
    EXPECT_TRUE(ItemContainerUtility::IsFull(*none));
    auto holster = Box("Holster", 1, Rules(WieldablesOnly()));
    EXPECT_TRUE(ItemContainerUtility::HasTag(*holster, WIELDABLE));
    EXPECT_TRUE(ItemContainerUtility::HasRestriction<ItemTagRestriction>(*holster));
    EXPECT_FALSE(ItemContainerUtility::AllowsItem(*holster, Make(WOOD, 1).get()));
    EXPECT_TRUE(ItemContainerUtility::AllowsItem(*holster, Make(AXE, 1).get()));
    EXPECT_FALSE(ItemContainerUtility::AllowsItem(*holster, nullptr));
}

// A swap needs both sides to agree. The holster accepts the rifle in both cases, so the backpack's
// weight limit decides: at 10 the axe may come in, at 1.5 it may not, and then both items must
// still be in their old slots.
TEST_F(InventoryUtilityTest, SlotsSwapWhenBothContainersAllowWhatComesIn) {
    struct Case {
        float backpackLimit;
        bool swapped;
    } cases[] = {{10, true}, {1.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.backpackLimit);
        auto backpack = Box("Backpack", 2, Rules(std::make_unique<ItemWeightRestriction>(c.backpackLimit)));
        auto holster = Box("Holster", 2, Rules(WieldablesOnly()));
        (*backpack)[0].SetItem(Make(RIFLE, 1));
        (*holster)[0].SetItem(Make(AXE, 1));
        EXPECT_EQ(ItemSlotUtility::SwapItemWithSlot((*backpack)[0], (*holster)[0]), c.swapped);
        EXPECT_EQ((*backpack)[0].Item()->Id(), c.swapped ? AXE : RIFLE);
        EXPECT_EQ((*holster)[0].Item()->Id(), c.swapped ? RIFLE : AXE);
    }
}

TEST_F(InventoryUtilityTest, AnEmptySlotTakesWhatItsContainerAllows) {
    auto backpack = Box("Backpack", 2);
    auto holster = Box("Holster", 2, Rules(WieldablesOnly()));
    (*backpack)[0].SetItem(Make(AXE, 1));
    (*backpack)[1].SetItem(Make(WOOD, 3));
    // One side is empty, so this is a plain move, and only the container receiving the item has to
    // allow it.
    EXPECT_TRUE(ItemSlotUtility::SwapItemWithSlot((*backpack)[0], (*holster)[1]));
    EXPECT_EQ(Contents(*backpack), "- 3:3");
    EXPECT_EQ(Contents(*holster), "- 5:1");
    EXPECT_FALSE(ItemSlotUtility::SwapItemWithSlot((*backpack)[1], (*holster)[0]));  // wood is no wieldable
    EXPECT_EQ(Contents(*backpack), "- 3:3");
    EXPECT_TRUE(ItemSlotUtility::SwapItemWithSlot((*backpack)[0], (*holster)[1]));  // from the empty side too
    EXPECT_EQ(Contents(*backpack), "5:1 3:3");
    EXPECT_FALSE(ItemSlotUtility::SwapItemWithSlot((*holster)[0], (*holster)[1]));  // two empty slots
    // Swapping a slot with itself is refused even though it holds an item.
    EXPECT_FALSE(ItemSlotUtility::SwapItemWithSlot((*backpack)[0], (*backpack)[0]));
    // A slot built straight from an item belongs to no container, and swapping from it is refused.
    ItemSlot loose(Make(AXE, 1));
    EXPECT_FALSE(ItemSlotUtility::SwapItemWithSlot(loose, (*holster)[0]));  // no container
}

TEST_F(InventoryUtilityTest, MovingIntoAContainerAddsOrSwapsAndRefusesWithoutASlot) {
    auto ground = Box("Ground", 1);
    auto crate = Box("Crate", 1);
    (*ground)[0].SetItem(Make(WOOD, 8));
    (*crate)[0].SetItem(Make(WOOD, 4));
    // The crate has 4 of 10 and takes 6, leaving 2 on the ground. Moving part of a stack already
    // counts as success here, unlike MoveItemToInventory.
    EXPECT_TRUE(ItemSlotUtility::AddOrSwapItemWithContainer((*ground)[0], *crate));  // takes 6 of 8
    EXPECT_EQ(Contents(*ground), "3:2");
    EXPECT_EQ(Contents(*crate), "3:10");

    // A full container that takes nothing swaps with its first slot.
    auto shelf = Box("Shelf", 1);
    (*shelf)[0].SetItem(Make(AXE, 1));
    // The shelf's one slot holds an axe, so the wood can't be added and the two items trade
    // places.
    EXPECT_TRUE(ItemSlotUtility::SwapSingleStackItem((*ground)[0], *shelf));
    EXPECT_EQ(Contents(*ground), "5:1");
    EXPECT_EQ(Contents(*shelf), "3:2");

    // A single item moves itself and leaves its slot.
    auto bag = Box("Bag", 2);
    EXPECT_TRUE(ItemSlotUtility::SwapMultipleStackItem((*ground)[0], *bag));
    EXPECT_EQ(Contents(*ground), "-");
    EXPECT_EQ(Contents(*bag), "5:1 -");

    auto none = Box("None", 0);
    // With no first slot to swap with, the call fails and the axe stays in the bag.
    EXPECT_FALSE(ItemSlotUtility::SwapSingleStackItem((*bag)[0], *none));
    EXPECT_EQ(Contents(*bag), "5:1 -");
    ItemSlot loose(Make(AXE, 1));
    EXPECT_FALSE(ItemSlotUtility::AddOrSwapItemWithContainer(loose, *bag));
}

TEST_F(InventoryUtilityTest, MovingToTheInventorySucceedsOnlyWhenAllOfItFits) {
    PlayerLocalData::SetBackpackContainerCapacity(1);
    Inventory* inventory = Player(Startup({Entry("Backpack", 1, {}, {Give(WOOD, 4)})}));
    auto ground = Box("Ground", 2);
    (*ground)[0].SetItem(Make(WOOD, 8));
    // The backpack's one slot holds 4 and takes 6 of the 8. The answer is false because 2 stay
    // behind, yet the six are not taken back, so false doesn't mean nothing moved.
    EXPECT_FALSE(ItemSlotUtility::MoveItemToInventory((*ground)[0], *inventory));
    EXPECT_EQ(Contents(*ground), "3:2 -");
    // An empty slot has nothing to move, which also counts as failure.
    EXPECT_FALSE(ItemSlotUtility::MoveItemToInventory((*ground)[1], *inventory));

    // Clears the only backpack slot, so that the axe can be moved whole and the call succeeds.
    inventory->RemoveItems(WOOD, 10);
    (*ground)[1].SetItem(Make(AXE, 1));
    EXPECT_TRUE(ItemSlotUtility::MoveItemToInventory((*ground)[1], *inventory));
    EXPECT_EQ(Contents(*ground), "3:2 -");
    EXPECT_EQ(Contents(*inventory->Containers()[0]), "5:1");
}

TEST_F(InventoryUtilityTest, StacksAdjustWithinTheirBoundsAndPropertiesAreFoundByIdAndName) {
    Write("ItemProperties/Durability.json",
          R"({"$type": "ItemPropertyDefinition", "_id": 7, "_propertyName": "Durability", "_propertyType": 2})");
    // Refers to the property by its id, 7, so the two have to match. With random values off, the
    // knife has one fixed durability.
    Kind("Knife", 8, 1, 1, WIELDABLE, R"(, "_properties": [{"_itemPropertyId": 7, "_useRandomValue": false, "_valueRange": [80, 0]}])");
    // The change is reported as a size without a sign: 3 minus 7 stops at 0 and gives 3, while 3
    // plus 4 stops at the stack limit of 5 and gives 2.
    struct Case {
        int start, amount, expectedCount, expectedChange;
    } cases[] = {{3, 4, 5, 2}, {3, -7, 0, 3}, {3, 1, 4, 1}, {3, 0, 3, 0}};
    for (const Case& c : cases) {
        auto beans = Make(BEANS, c.start);
        EXPECT_EQ(ItemUtility::AdjustStack(*beans, c.amount), c.expectedChange);
        EXPECT_EQ(beans->StackCount(), c.expectedCount);
    }

    auto knife = Make(8, 1);
    ItemProperty* property = nullptr;
    ASSERT_TRUE(ItemUtility::TryGetPropertyWithId(*knife, 7, property));
    EXPECT_EQ(ItemUtility::GetPropertyWithName(*knife, "Durability"), property);
    // Property names are matched with regard to case, as container names are.
    EXPECT_FALSE(ItemUtility::HasPropertyWithName(*knife, "durability"));
    EXPECT_FALSE(ItemUtility::HasPropertyWithId(*knife, 9));
}

TEST_F(InventoryUtilityTest, CharactersWithoutWieldablePartsGetStandIns) {
    Player(nullptr);
    IWieldableControllerCC& controller = IWieldableControllerCC::Of(*character);
    EXPECT_FALSE(controller.TryEquipWieldable(nullptr, 1.3f));
    IWieldableInventory& hotbar = IWieldableInventory::Of(*character);
    hotbar.SelectAtIndex(2);
    EXPECT_EQ(hotbar.SelectedIndex(), -1);
}

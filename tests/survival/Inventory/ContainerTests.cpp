/*
 * Checks how item containers accept, stack, remove, weigh, resize and save items. The fixture
 * constructor defines a few item kinds with known weights, stack sizes and traits, and the tests
 * put them into containers that mostly stand alone, with a null inventory. Calls return the number
 * of items really moved, so tests compare that number first and then the slot counts read through
 * Stacks. Where order matters, an EventRecorder subscribed to the container's signals gives the
 * exact sequence. Restrictions are reached by their index, so the order in which they are handed
 * to a container matters.
 */
#include <gmock/gmock.h>

#include "engine/Content/Serialization.h"
#include "engine/Serialization/Archive.h"
#include "survival/Inventory/ContainerGenerator.h"
#include "survival/Inventory/CraftingData.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemActionRestriction.h"
#include "survival/Inventory/ItemAddRestriction.h"
#include "survival/Inventory/ItemCategoryRestriction.h"
#include "survival/Inventory/ItemContainer.h"
#include "survival/Inventory/ItemDataRestriction.h"
#include "survival/Inventory/ItemPropertyRestriction.h"
#include "survival/Inventory/ItemTagRestriction.h"
#include "survival/Inventory/ItemWeightRestriction.h"
#include "tests/survival/ItemFixture.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::EventRecorder;
using Restrictions = std::vector<std::unique_ptr<ItemRestriction>>;

namespace {
// Restrictions are held by unique_ptr, which an initializer list can't hand over because its
// elements are const. The fold pushes them one by one instead, converting each to the base
// pointer. Argument order is kept, and tests rely on it when they cast Restrictions()[0] or [1] to
// a concrete type.
template <class... R>
Restrictions Make(std::unique_ptr<R>... restrictions) {
    Restrictions list;
    (list.push_back(std::move(restrictions)), ...);
    return list;
}

// Gives one number per slot, with 0 for an empty one, so comparing against a full vector checks
// positions and capacity along with the counts.
std::vector<int> Stacks(const IItemContainer& container) {
    std::vector<int> counts;
    for (const auto& slot : container) counts.push_back(slot->HasItem() ? slot->Item()->StackCount() : 0);
    return counts;
}

// A saved record holding containers, as an inventory's save data would.
struct ContainersRecord final : engine::SaveRecord {
    CAMPER_FIELDS(ContainersRecord, engine::SaveRecord, Containers)
public:
    std::vector<std::shared_ptr<ItemContainer>> Containers;
};
CAMPER_REGISTER_TYPE(ContainersRecord)
}  // namespace

// Weights and stack limits that the expected numbers below rest on: beans 0.5 in stacks of 5,
// brick 1 in stacks of 10, axe 2 and whetstone 1.5, both single. Beans are food with no tag,
// property or data, while the axe is a tool that has all three, so most restrictions tell the two
// apart.
class ContainerTest : public ItemFixture {
protected:
    ContainerTest() {
        food = Add<ItemCategoryDefinition>("ItemCategories/Food", 1, "Food");
        tools = Add<ItemCategoryDefinition>("ItemCategories/Tools", 2, "Tools");
        wieldable = Add<ItemTagDefinition>("ItemTags/Wieldable", 1, "Wieldable");
        attachment = Add<ItemPropertyDefinition>("ItemProperties/Attachment", 1, "Attachment");
        // The property's value is an item id, which is what lets a test attach another item with
        // SetItemId.
        attachment->SetType(ItemPropertyType::Item);
        beans = Kind(1, "Beans", 0.5f, 5, 0, food);
        brick = Kind(2, "Brick", 1, 10);
        axe = Kind(3, "Axe", 2, 1, wieldable->Id(), tools);
        // Gives a new axe its one property, so Properties()[0] exists on it. Nothing is attached
        // at first, and the axe weighs its bare 2.
        axe->SetPropertyGenerators({{attachment->Id(), false, {0, 0}}});
        // Not kept in a field: tests attach it to an axe by its id, 4.
        Kind(4, "Whetstone", 1.5f, 1);
        crafting = engine::DataAsset::CreateInstance<CraftingData>();
        // The fixture's unique_ptr owns the crafting data; the axe is only given a Ref made from
        // the raw pointer.
        axe->SetData({engine::Ref<ItemData>(crafting.get())});
    }

    ItemCategoryDefinition *food, *tools;
    ItemTagDefinition* wieldable;
    ItemPropertyDefinition* attachment;
    ItemDefinition *beans, *brick, *axe;
    std::unique_ptr<CraftingData> crafting;
};

// An empty name falls back to "Container", and a capacity is clamped to 0 through 1024: 5000
// becomes 1024 and -3 becomes 0.
TEST_F(ContainerTest, NamesAndSizesAreKeptInBounds) {
    EXPECT_EQ(ItemContainer(nullptr, "", 2, {}).Name(), "Container");
    EXPECT_EQ(ItemContainer(nullptr, "Box", 5000, {}).Capacity(), 1024);
    EXPECT_EQ(ItemContainer(nullptr, "Box", -3, {}).Capacity(), 0);
    ItemContainer box(nullptr, "Box", 2, {});
    // The index equal to the capacity is already out of range: with 2 slots the last valid one is
    // 1.
    EXPECT_THROW(box[2], std::out_of_range);
    EXPECT_EQ(box[1].Container(), &box);
}

TEST_F(ContainerTest, AddsFillSlotsInOrderAndTopUpEarlierStacks) {
    ItemContainer box(nullptr, "Box", 4, {});
    // Stacks of beans stop at 5, so 12 split into 5, 5 and 2 and the fourth slot stays empty.
    EXPECT_EQ(box.AddItem(beans->Id(), 12), 12);
    EXPECT_EQ(Stacks(box), (std::vector<int>{5, 5, 2, 0}));

    ItemContainer partly(nullptr, "Box", 4, {});
    partly[1].SetItem(std::make_shared<Item>(beans, 3));
    EXPECT_EQ(partly.AddItem(beans->Id(), 4), 4);
    // Slot 0 comes first in the row, so it gets a new stack before slot 1 is topped up.
    EXPECT_EQ(Stacks(partly), (std::vector<int>{4, 3, 0, 0}));
    // From {4, 3, 0, 0} the five beans go 1 to slot 0, 2 to slot 1 and 2 into a new stack in slot
    // 2.
    EXPECT_EQ(partly.AddItem(beans->Id(), 5), 5);
    EXPECT_EQ(Stacks(partly), (std::vector<int>{5, 5, 2, 0}));
    EXPECT_EQ(partly.GetItemCount(beans->Id()), 12);
    // Four slots hold 20 beans and 12 are in, so of 100 asked only 8 go in. Once full, or for an
    // unknown id such as 999, the answer is 0.
    EXPECT_EQ(partly.AddItem(beans->Id(), 100), 8);
    EXPECT_EQ(partly.AddItem(beans->Id(), 1), 0);
    EXPECT_EQ(partly.AddItem(999, 1), 0);
}

// Stackable items are poured into the slots and the caller's instance is drained, while an item
// with a stack size of 1 is stored as the very same object.
TEST_F(ContainerTest, AStackInstanceGivesItsCountAndASingleItemGoesItself) {
    ItemContainer box(nullptr, "Box", 2, {});
    auto stack = std::make_shared<Item>(brick, 10);
    box[0].SetItem(std::make_shared<Item>(brick, 6));
    // Slot 0 holds 6 and takes 4 of the ten bricks; the other 6 start a stack in slot 1, which
    // leaves the passed instance at 0.
    EXPECT_EQ(box.AddItem(stack), 10);
    EXPECT_EQ(stack->StackCount(), 0);
    EXPECT_EQ(Stacks(box), (std::vector<int>{10, 6}));

    auto tool = std::make_shared<Item>(axe, 1);
    ItemContainer rack(nullptr, "Rack", 1, {});
    EXPECT_EQ(rack.AddItem(tool), 1);
    EXPECT_EQ(rack[0].Item(), tool);
    EXPECT_TRUE(rack.ContainsItem(tool.get()));
    // The only slot is taken and axes don't stack, so a second one is refused.
    EXPECT_EQ(rack.AddItem(std::make_shared<Item>(axe, 1)), 0);
    EXPECT_TRUE(rack.RemoveItem(tool.get()));
    // Removing the same instance again finds nothing and returns false.
    EXPECT_FALSE(rack.RemoveItem(tool.get()));
    EXPECT_FALSE(rack.ContainsItemWithId(axe->Id()));
    EXPECT_EQ(rack.AddItem(nullptr), 0);
}

TEST_F(ContainerTest, RemovalsTakeFromSlotsInOrder) {
    ItemContainer box(nullptr, "Box", 3, {});
    box[0].SetItem(std::make_shared<Item>(beans, 3));
    box[1].SetItem(std::make_shared<Item>(brick, 2));
    box[2].SetItem(std::make_shared<Item>(beans, 5));
    // Seven beans come as 3 from slot 0 and 4 from slot 2, skipping the bricks between them. Slot
    // 0 reaches zero and loses its item instead of keeping an empty stack.
    EXPECT_EQ(box.RemoveItem(beans->Id(), 7), 7);
    EXPECT_EQ(Stacks(box), (std::vector<int>{0, 2, 1}));
    EXPECT_FALSE(box[0].HasItem());
    // Only one bean is left, so asking for 4 yields 1. The return value is what was removed, not
    // what was asked for.
    EXPECT_EQ(box.RemoveItem(beans->Id(), 4), 1);
    EXPECT_EQ(box.RemoveItem(beans->Id(), 1), 0);
    EXPECT_EQ(box.RemoveItem(brick->Id(), 0), 0);
    EXPECT_TRUE(box.ContainsItemWithId(brick->Id()));
    // The freed slots take new items again, the first one first.
    EXPECT_EQ(box.AddItem(axe->Id(), 1), 1);
    EXPECT_TRUE(box[0].HasItem());
}

TEST_F(ContainerTest, EachRestrictionKindDecidesAndNamesItsReason) {
    // Both allowed numbers are out of 3 asked. The restriction is built by a function because the
    // container takes ownership, so it has to be made inside the loop. An empty reason marks a
    // case that refuses neither item.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ItemRestriction>()> make;
        int beansAllowed, axeAllowed;
        const char* reason;
    };
    using Tags = std::vector<DataIdReference<ItemTagDefinition>>;
    using Props = std::vector<DataIdReference<ItemPropertyDefinition>>;
    // Empty lists don't all mean the same. No tags or no properties allow everything, and so does
    // a category restriction built from nullopt, but a category list that is present and empty
    // refuses everything.
    const Case cases[] = {
        {"add", [] { return std::make_unique<ItemAddRestriction>(); }, 0, 0, "InventoryFullKey"},
        {"only tagged",
         [&] {
             return std::make_unique<ItemTagRestriction>(ItemTagRestriction::AllowType::OnlyWithTags,
                                                         Tags{wieldable->Id()});
         },
         0, 3, "InventoryFullKey"},
        {"not tagged",
         [&] {
             return std::make_unique<ItemTagRestriction>(ItemTagRestriction::AllowType::OnlyWithoutTags,
                                                         Tags{wieldable->Id()});
         },
         3, 0, "InventoryFullKey"},
        {"no tags",
         [] {
             return std::make_unique<ItemTagRestriction>(ItemTagRestriction::AllowType::OnlyWithTags, Tags{});
         },
         3, 3, ""},
        {"property", [&] { return std::make_unique<ItemPropertyRestriction>(Props{attachment->Id()}); }, 0, 3,
         "InventoryFullKey"},
        {"no properties", [] { return std::make_unique<ItemPropertyRestriction>(Props{}); }, 3, 3, ""},
        {"data", [] { return std::make_unique<ItemDataRestriction>(typeid(CraftingData)); }, 0, 3,
         "InventoryFullKey"},
        {"action", [] { return std::make_unique<ItemActionRestriction>(typeid(ItemAction)); }, 0, 0,
         "InventoryFullKey"},
        {"category",
         [&] {
             return std::make_unique<ItemCategoryRestriction>(
                 ItemCategoryRestriction::Categories{food->Id()});
         },
         3, 0, "InventoryFullKey"},
        {"no category list", [] { return std::make_unique<ItemCategoryRestriction>(std::nullopt); }, 3, 3,
         ""},
        {"empty category list",
         [] { return std::make_unique<ItemCategoryRestriction>(ItemCategoryRestriction::Categories{}); }, 0,
         0, "InventoryFullKey"},
    };
    const Item beansItem(beans, 1), axeItem(axe, 1);
    for (const Case& c : cases) {
        ItemContainer box(nullptr, "Box", 4, Make(c.make()));
        // Starts with junk text so that the comparison below also shows the reason being cleared
        // when the item is allowed.
        std::string reason = "stale";
        EXPECT_EQ(box.GetAllowedCount(&beansItem, 3), c.beansAllowed) << c.name;
        EXPECT_EQ(box.GetAllowedCount(&axeItem, 3), c.axeAllowed) << c.name;
        // Asks about beans if they are refused and about the axe otherwise, so any case that
        // refuses one of the two gets its reason checked. When both are allowed the expected
        // reason is empty.
        const int allowed = box.GetAllowedCount(c.beansAllowed == 0 ? &beansItem : &axeItem, 3, reason);
        EXPECT_EQ(reason, allowed > 0 ? "" : c.reason) << c.name;
        // Adding has to obey the same answer as the query, so refused beans must not enter a box
        // with four free slots.
        if (c.beansAllowed == 0) {
            EXPECT_EQ(box.AddItem(beans->Id(), 3), 0) << c.name;
        }
        // The copy a save slot keeps decides as the original does, and belongs to no one yet.
        std::unique_ptr<ItemRestriction> copy = box.Restrictions()[0]->Clone();
        ASSERT_TRUE(copy) << c.name;
        EXPECT_FALSE(copy->IsInitialized()) << c.name;
        EXPECT_EQ(copy->GetAllowedAddAmount(beansItem, 3), c.beansAllowed) << c.name;
        EXPECT_EQ(copy->GetAllowedAddAmount(axeItem, 3), c.axeAllowed) << c.name;
    }
    std::string reason;
    // A null item is not an error here: the count is 0 and the reason says why.
    EXPECT_EQ(ItemContainer(nullptr, "Box", 1, {}).GetAllowedCount(nullptr, 1, reason), 0);
    EXPECT_EQ(reason, "Item Is NULL");
    const Item tagged(axe, 1);
    // A mode value of 9 makes the check throw instead of quietly allowing or refusing the item.
    ItemTagRestriction broken(static_cast<ItemTagRestriction::AllowType>(9), {wieldable->Id()});
    EXPECT_THROW(broken.GetAllowedAddAmount(tagged, 1), std::out_of_range);
}

// The limit weighs one item per unit of count, however the question is asked.
TEST_F(ContainerTest, TheWeightLimitAcceptsAsManyItemsAsFit) {
    struct Case {
        float max, held;
        ItemDefinition* kind;
        int stack, asked, allowed;
    };
    ItemDefinition* light = Kind(10, "Light", 2, 1);
    ItemDefinition* heavier = Kind(11, "Heavier", 2.5f, 1);
    // The 25 kg row has a stack of 10 and asks for 10: that weighs 10, not 10 times a full stack,
    // so all fit. An exact fit counts, as 3 beans reach 1.5 of 1.5. Being over the limit already,
    // 6 held of 5, gives 0 and not a negative count, and so does asking for -2.
    const Case cases[] = {
        {30, 28, light, 1, 1, 1},  {30, 28, heavier, 1, 1, 0}, {25, 0, brick, 10, 10, 10},
        {5, 0, brick, 10, 10, 5},  {10, 0, brick, 10, 10, 10}, {0.3f, 0, beans, 1, 3, 0},
        {1.5f, 0, beans, 1, 3, 3}, {5, 6, brick, 1, 4, 0},     {5, 0, brick, 1, -2, 0},
    };
    for (const Case& c : cases) {
        ItemWeightRestriction weight(c.max);
        // Sets the held weight directly, so the sum is tested without any container or slots.
        weight.SetTotalWeight(c.held);
        const Item item(c.kind, c.stack);
        EXPECT_EQ(weight.GetAllowedAddAmount(item, c.asked), c.allowed)
            << c.kind->Name() << " x" << c.stack << " asked " << c.asked << " of " << c.max - c.held
            << " kg free";
    }
}

// With a limit of 5 and bricks of weight 1, four go in and then only one of the next four,
// although nine slots are still free.
TEST_F(ContainerTest, AddsByIdAreWeighedAndStopAtTheLimit) {
    ItemContainer box(nullptr, "Box", 10, Make(std::make_unique<ItemWeightRestriction>(5)));
    EXPECT_EQ(box.AddItem(brick->Id(), 4), 4);
    EXPECT_EQ(box.AddItemWithDefinition(brick, 4), 1);
    EXPECT_EQ(box.AddItem(brick->Id(), 1), 0);
    std::string reason;
    const Item one(brick, 1);
    EXPECT_EQ(box.GetAllowedCount(&one, 1, reason), 0);
    // A limit placed on the container gives this key. One placed on the inventory gives
    // CantCarryWeightKey, as the next test shows.
    EXPECT_EQ(reason, "WeightCapacityKey");
    EXPECT_EQ(box.GetItemCount(brick->Id()), 5);
}

// The backpack has no restrictions of its own, so the refusal can only come from the inventory's.
// Five of ten bricks go in and the caller's stack keeps the other 5.
TEST_F(ContainerTest, AnInventoryWeightLimitTakesPartOfAStackAndLeavesTheRest) {
    TestInventory inventory;
    ItemContainer backpack(&inventory, "Backpack", 4, {});
    inventory.Watch(backpack);
    inventory.restrictions = Make(std::make_unique<ItemWeightRestriction>(5, &inventory));
    auto stack = std::make_shared<Item>(brick, 10);
    EXPECT_EQ(backpack.AddItem(stack), 5);
    EXPECT_EQ(stack->StackCount(), 5);
    std::string reason;
    EXPECT_EQ(backpack.GetAllowedCount(stack.get(), 5, reason), 0);
    EXPECT_EQ(reason, "CantCarryWeightKey");

    // The cast is unchecked and holds only because the weight restriction is the first and only
    // entry.
    auto& limit = static_cast<ItemWeightRestriction&>(*inventory.restrictions[0]);
    EXPECT_FLOAT_EQ(limit.TotalWeight(), 5);
    // Raising the limit from 5 to 10 leaves room for 5 more, exactly what the stack still holds,
    // so no new container or restriction is needed.
    limit.SetMaxWeight(10);
    EXPECT_EQ(backpack.AddItem(stack), 5);
    EXPECT_EQ(backpack.GetItemCount(brick->Id()), 10);
}

// The container is held separately so that it can outlive the inventory. While the inventory
// exists its limit of 1 lets one brick of ten through; afterwards the container reports a null
// inventory and all ten are allowed.
TEST_F(ContainerTest, AContainerOutlivingItsInventoryKeepsOnlyItsOwnRestrictions) {
    auto inventory = std::make_unique<TestInventory>();
    auto backpack = std::make_shared<ItemContainer>(inventory.get(), "Backpack", 4,
                                                    std::vector<std::unique_ptr<ItemRestriction>>{});
    inventory->restrictions = Make(std::make_unique<ItemWeightRestriction>(1, inventory.get()));
    const Item bricks(brick, 10);
    EXPECT_EQ(backpack->Inventory(), inventory.get());
    EXPECT_EQ(backpack->GetAllowedCount(&bricks, 10), 1);

    inventory.reset();
    EXPECT_EQ(backpack->Inventory(), nullptr);
    std::string reason;
    EXPECT_EQ(backpack->GetAllowedCount(&bricks, 10, reason), 10);
    EXPECT_EQ(reason, "");
}

// An axe of 2 with a whetstone of 1.5 attached weighs 3.5, and the limit's total must follow
// although no item entered or left the rack.
TEST_F(ContainerTest, AnAttachmentChangesTheWeightTotalWithoutAContainerChange) {
    ItemContainer rack(nullptr, "Rack", 2, Make(std::make_unique<ItemWeightRestriction>(10)));
    auto& limit = static_cast<ItemWeightRestriction&>(*rack.Restrictions()[0]);
    auto tool = std::make_shared<Item>(axe, 1);
    ASSERT_EQ(rack.AddItem(tool), 1);
    EXPECT_FLOAT_EQ(limit.TotalWeight(), 2);

    EventRecorder events;
    // Subscribed to prove its absence: the exact match below fails if a property change raises
    // ContainerChanged.
    rack.ContainerChanged.Add([&] { events.Record("ContainerChanged"); });
    rack.SlotChanged.Add([&](const ItemSlot::CallbackArgs& a) {
        events.Record("SlotChanged", ItemSlot::CallbackTypeName(a.Type));
    });
    limit.WeightChanged.Add([&](float total) { events.Record("WeightChanged", total); });
    // The rack stored this same instance, so changing its property from outside reaches the slot.
    // The weight is updated before SlotChanged is raised, which means a slot listener already sees
    // the new total.
    tool->Properties()[0]->SetItemId(4);
    EXPECT_THAT(events.Lines(), ElementsAre("WeightChanged(3.5)", "SlotChanged(PropertyChanged)"));
    EXPECT_FLOAT_EQ(limit.TotalWeight(), 3.5f);
}

// Each of the three calls touches one slot and raises one pair, ContainerChanged first. The
// context tells filling an empty slot from topping up a stack, and by the time ItemRemoved is
// reported the slot is already empty.
TEST_F(ContainerTest, SlotChangesReachTheContainerInOrder) {
    ItemContainer box(nullptr, "Box", 2, {});
    EventRecorder events;
    box.ContainerChanged.Add([&] { events.Record("ContainerChanged"); });
    box.SlotChanged.Add([&](const ItemSlot::CallbackArgs& a) { events.Record("SlotChanged", a.ToString()); });
    box.AddItem(beans->Id(), 2);
    box.AddItem(beans->Id(), 1);
    box.RemoveItem(beans->Id(), 3);
    EXPECT_THAT(
        events.Lines(),
        ElementsAre("ContainerChanged", "SlotChanged(Item Name: Beans | Stack Size: 2 | Context: ItemAdded)",
                    "ContainerChanged",
                    "SlotChanged(Item Name: Beans | Stack Size: 3 | Context: StackChanged)",
                    "ContainerChanged", "SlotChanged(No Item | Context: ItemRemoved)"));
}

// Growing by 2 from 1 gives 3 slots, and the added ones must know their container just as the
// first does. Setting the capacity it already has raises no event, so one line is recorded.
TEST_F(ContainerTest, GrownSlotsBelongToTheContainer) {
    ItemContainer box(nullptr, "Box", 1, {});
    EventRecorder events;
    box.CapacityChanged.Add([&](int from, int to) { events.Record("CapacityChanged", from, to); });
    EXPECT_TRUE(box.IncreaseCapacity(2).empty());
    EXPECT_EQ(box.Capacity(), 3);
    EXPECT_EQ(box[2].Container(), &box);
    EXPECT_EQ(box.AddItem(axe->Id(), 3), 3);
    EXPECT_TRUE(box.SetCapacity(3).empty());
    EXPECT_THAT(events.Lines(), ElementsAre("CapacityChanged(1,3)"));
}

// Slot 5 is the only free one among the six that stay. Slots 6, 7 and 9 are cut off, holding 3
// beans and two axes that have to be placed again.
TEST_F(ContainerTest, ShrinkingMovesItemsIntoFreeSlotsAndHandsBackTheRest) {
    ItemContainer box(nullptr, "Box", 10, {});
    box[1].SetItem(std::make_shared<Item>(beans, 4));
    box[6].SetItem(std::make_shared<Item>(beans, 3));
    auto tool = std::make_shared<Item>(axe, 1);
    box[7].SetItem(tool);
    for (int i : {0, 2, 3, 4}) box[i].SetItem(std::make_shared<Item>(brick, 1));
    auto extra = std::make_shared<Item>(axe, 1);
    box[9].SetItem(extra);
    EventRecorder events;
    box.CapacityChanged.Add([&](int from, int to) { events.Record("CapacityChanged", from, to); });

    // Slot 1 has 4 beans and takes 1, slot 5 takes the other 2. The axes come back as the same
    // instances in slot order, so the caller can still place them elsewhere.
    const auto leftovers = box.SetCapacity(6);
    // Beans top up the stack in slot 1 and the rest takes the free slot 5; the first axe takes
    // nothing else, so the second one has no room left.
    EXPECT_EQ(Stacks(box), (std::vector<int>{1, 5, 1, 1, 1, 2}));
    EXPECT_EQ(box[5].Item()->Id(), beans->Id());
    ASSERT_EQ(leftovers.size(), 2u);
    EXPECT_EQ(leftovers[0], tool);
    EXPECT_EQ(leftovers[1], extra);
    EXPECT_THAT(events.Lines(), ElementsAre("CapacityChanged(10,6)"));
    EXPECT_TRUE(log.Contains("The container 'Box' shrank from 10 to 6 slots; 2 item(s) found no free slot",
                             engine::LogLevel::Warning));
    // The shrunken box still works: the brick tops up the single one in slot 0.
    EXPECT_EQ(box.AddItem(brick->Id(), 1), 1);
}

TEST_F(ContainerTest, WeightLimitsAreSetOnTheWeightRestrictionOrWarnedAbout) {
    ItemContainer box(
        nullptr, "Box", 1,
        Make(std::make_unique<ItemTagRestriction>(), std::make_unique<ItemWeightRestriction>(5)));
    // The weight restriction stands second, behind the tag one, so it has to be found by type. The
    // change is relative: 5 plus 2.5 gives 7.5.
    box.IncreaseContainerWeightLimit(2.5f);
    EXPECT_FLOAT_EQ(static_cast<ItemWeightRestriction&>(*box.Restrictions()[1]).MaxWeight(), 7.5f);
    EXPECT_TRUE(log.Contains("Yeni taşıma kapasitesi: 7.5 KG"));
    ItemContainer plain(nullptr, "Plain", 1, {});
    // With no weight restriction to change, the call only logs a warning and doesn't create one.
    plain.SetContainerWeightLimit(3);
    EXPECT_TRUE(log.Contains("Bu container'da ağırlık kısıtlaması yok.", engine::LogLevel::Warning));
}

// Binding a slot or restriction a second time, or to null, is reported as an error in the log and
// not thrown.
TEST_F(ContainerTest, SlotsAndRestrictionsAreBoundOnce) {
    ItemContainer box(nullptr, "Box", 1, {});
    ItemContainer other(nullptr, "Other", 1, {});
    box[0].Initialize(&other);
    EXPECT_TRUE(log.Contains("Container already initialized.", engine::LogLevel::Error));
    ItemSlot loose;
    loose.Initialize(nullptr);
    EXPECT_TRUE(log.Contains("Cannot initialize slot with a null container.", engine::LogLevel::Error));
    // Passing the container to the constructor already binds the restriction, so the later call
    // counts as a second one.
    ItemWeightRestriction weight(5, &box);
    weight.InitializeWithContainer(&other);
    EXPECT_TRUE(log.Contains("This restriction has already been initialized.", engine::LogLevel::Error));
    ItemAddRestriction unbound;
    unbound.InitializeWithInventory(nullptr);
    EXPECT_TRUE(
        log.Contains("Cannot initialize restriction with a null inventory.", engine::LogLevel::Error));
    EXPECT_EQ(weight.RestrictionType(), ItemRestriction::RestrictionMode::Container);
}

// A MaxSize of 0 still yields one slot. The tag restriction comes before the property one, and the
// axe passes both. An untouched generator yields no restrictions.
TEST_F(ContainerTest, GeneratorsMakeTheirRestrictionsInOrder) {
    ContainerGenerator generator;
    engine::ReadContext context;
    generator.ReadFields(
        nlohmann::json{
            {"Name", "Holster"}, {"MaxSize", 0}, {"RequiredTags", {1}}, {"RequiredProperties", {1}}},
        context);
    auto holster = generator.GenerateContainer(nullptr);
    EXPECT_EQ(holster->Name(), "Holster");
    EXPECT_EQ(holster->Capacity(), 1);
    ASSERT_EQ(holster->Restrictions().size(), 2u);
    EXPECT_NE(dynamic_cast<ItemTagRestriction*>(holster->Restrictions()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<ItemPropertyRestriction*>(holster->Restrictions()[1].get()), nullptr);
    EXPECT_EQ(holster->AddItem(axe->Id(), 1), 1);
    EXPECT_EQ(holster->Restrictions()[0]->Container(), holster.get());
    EXPECT_TRUE(ContainerGenerator{}.GetAllRestrictions().empty());
}

// Writes a record to bytes and reads it back, checking slots, attachments and restrictions. Items
// keep their slot positions, and one whose definition can't be found leaves its slot empty with a
// warning instead of failing the load.
TEST_F(ContainerTest, ContainersComeBackFromASaveSlotRecordAndDropItemsWhoseKindIsGone) {
    ContainersRecord record;
    record.Containers.push_back(
        std::make_shared<ItemContainer>(nullptr, "Backpack", 3,
                                        Make(std::make_unique<ItemWeightRestriction>(20),
                                             std::make_unique<ItemCategoryRestriction>(std::nullopt),
                                             std::make_unique<ItemDataRestriction>(typeid(CraftingData)))));
    ItemContainer& saved = *record.Containers[0];
    saved[0].SetItem(std::make_shared<Item>(axe, 1));
    saved[0].Item()->Properties()[0]->SetItemId(4);
    // A kind that is gone from the game by the time the save comes back.
    auto gone = engine::DataAsset::CreateInstance<ItemDefinition>();
    // Created directly and not through the fixture's Kind, so id 50 can't be looked up when the
    // record is read.
    gone->SetId(50);
    gone->SetStackSize(10);
    saved[2].SetItem(std::make_shared<Item>(gone.get(), 7));
    engine::ArchiveWriter writer;
    writer.WriteRecord(&record);
    std::string bytes = writer.Bytes();

    engine::ArchiveReader reader(bytes);
    auto loaded = reader.ReadRecord();
    auto* back = dynamic_cast<ContainersRecord*>(loaded.get());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Containers.size(), 1u);
    ItemContainer& container = *back->Containers[0];
    // Initialized with no inventory before the checks; below, the weight restriction must name
    // this container as its own.
    container.Initialize(nullptr);
    EXPECT_EQ(container.Name(), "Backpack");
    EXPECT_EQ(Stacks(container), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(container[0].Item()->Definition(), axe);
    EXPECT_EQ(container[0].Item()->Properties()[0]->ItemId(), 4);
    EXPECT_TRUE(log.Contains("A saved item of the definition id 50 (stack of 7) is dropped from its slot",
                             engine::LogLevel::Warning));
    ASSERT_EQ(container.Restrictions().size(), 3u);
    auto& weight = static_cast<ItemWeightRestriction&>(*container.Restrictions()[0]);
    EXPECT_FLOAT_EQ(weight.MaxWeight(), 20);
    // The total covers what came back: axe 2 plus whetstone 1.5. The dropped stack adds nothing.
    EXPECT_FLOAT_EQ(weight.TotalWeight(), 3.5f);
    EXPECT_EQ(weight.Container(), &container);
    const Item beansItem(beans, 1);
    // Weight would allow a bean, so this refusal shows that the data restriction came back with
    // its type. The axe has that data and fits, with 5.5 of 20.
    EXPECT_EQ(container.GetAllowedCount(&beansItem, 1), 0);
    const Item axeItem(axe, 1);
    EXPECT_EQ(container.GetAllowedCount(&axeItem, 1), 1);
}

// Goes with the CAMPER_FIELDS line inside the record, so the two have to name the same type.
CAMPER_DEFINE_FIELDS(ContainersRecord)

/*
 * Checks a bench that prices and performs the repair of the one item in its slot. The price comes
 * from the item's blueprint, scaled by how worn the item is, and it follows changes to the item's
 * durability while the item lies there. Repairing takes that price from the character's inventory
 * and sets the durability to the maximum. The tests compare costs and stock as short texts of item
 * id and amount, where 3 is wood and 7 is stone. Saving and loading must bring back the container
 * together with its restrictions and the tracking of its item.
 */
#include <gmock/gmock.h>

#include <fmt/format.h>

#include "survival/Inventory/CraftingData.h"
#include "survival/Inventory/ItemUtility.h"
#include "survival/Workstations/RepairStation.h"
#include "tests/survival/CharacterInventoryFixture.h"

namespace {

// A hammer 9 (durability 11 and a blueprint of 3 wood and 2 stone), a knife 8 with durability but no
// blueprint, and beans with a blueprint but no durability.
class RepairStationTest : public CharacterInventoryTest {
protected:
    static constexpr int32_t STONE = 7, KNIFE = 8, HAMMER = 9, DURABILITY = 11;

    // The definitions are written in the constructor because it runs before SetUp, which looks the
    // hammer and the beans up by id.
    RepairStationTest() {
        // The id 11 appears here, in the property list below and in DURABILITY. The three have to
        // agree, or the lookups by DURABILITY find no property.
        Write("ItemProperties/Durability.json",
              R"({"$type": "ItemPropertyDefinition", "_id": 11, "_propertyName": "Durability", "_propertyType": 2})");
        const std::string durable =
            R"(, "_properties": [{"_itemPropertyId": 11, "_useRandomValue": false, "_valueRange": [100, 100]}])";
        Kind("Stone", STONE, 1, 10);
        Kind("Knife", KNIFE, 1, 1, 0, durable);
        Kind("Hammer", HAMMER, 1, 1, 0, durable);
    }

    void SetUp() override {
        // Hammer and beans refer to this one blueprint while the fixture keeps the ownership, so
        // it has to stay alive as long as a test uses the definitions.
        blueprint = engine::DataAsset::CreateInstance<CraftingData>();
        blueprint->SetBlueprint({CraftRequirement(WOOD, 3), CraftRequirement(STONE, 2)});
        for (int32_t id : {HAMMER, BEANS})
            DataDefinition<ItemDefinition>::GetWithId(id)->SetData({engine::Ref<ItemData>(blueprint.get())});
    }

    // Each call makes another independent bench, which lets a test hold a saved and a loaded one
    // side by side.
    RepairStation* Bench() {
        auto* bench = engine::SceneObject::Create("Bench")->AddComponent<RepairStation>();
        bench->SetDurabilityProperty(DURABILITY);
        Step();
        return bench;
    }
    static std::shared_ptr<Item> Hammer(float durability) {
        auto hammer = Make(HAMMER, 1);
        SetDurability(*hammer, durability);
        return hammer;
    }
    static void SetDurability(IItem& item, float durability) {
        // Writes to the item itself, bypassing the bench, so a changed cost afterwards shows that
        // the bench noticed. The result of the lookup is used unchecked: pass only items that have
        // the property.
        ItemUtility::GetPropertyWithId(item, DURABILITY)->SetFloat(durability);
    }
    static float DurabilityOf(const IItem& item) {
        return ItemUtility::GetPropertyWithId(item, DURABILITY)->Float();
    }
    // "id:amount" per requirement.
    static std::string Costs(const RepairStation& bench) {
        // Requirements keep the order the bench returns them in and are parted by a space, as in
        // "3:2 7:1". No requirements give an empty text.
        std::string text;
        for (const CraftRequirement& requirement : bench.RepairRequirements())
            text += fmt::format("{}{}:{}", text.empty() ? "" : " ", requirement.Item.Id(), requirement.Amount);
        return text;
    }

    // The wood and stone the character carries.
    static std::string Stock(const IInventory& inventory) {
        return fmt::format("{}:{} {}:{}", WOOD, inventory.GetItemsCount(WOOD), STONE, inventory.GetItemsCount(STONE));
    }

    // A player carrying 5 wood and 3 stone before a bench holding a hammer at durability 40.
    void Workshop() {
        // The hammer goes in at 40, so the first repair costs 2 wood and 1 stone out of the 5 and
        // 3 carried.
        inventory = Player(Startup({Entry("Backpack", 4, {}, {Give(WOOD, 5), Give(STONE, 3)})}));
        bench = Bench();
        hammer = Hammer(40);
        bench->GetContainers()[0]->AddItem(hammer);
    }

    std::unique_ptr<CraftingData> blueprint;
    Inventory* inventory = nullptr;
    // Filled by Workshop only. Tests that call Bench() themselves declare a local of the same
    // name, which hides this one.
    RepairStation* bench = nullptr;
    std::shared_ptr<Item> hammer;
};

TEST_F(RepairStationTest, OneSlotTakesOnlyItemsWithDurabilityAndABlueprint) {
    RepairStation* bench = Bench();
    std::vector<IItemContainer*> containers = bench->GetContainers();
    ASSERT_EQ(containers.size(), 1u);
    IItemContainer& container = *containers[0];
    EXPECT_EQ(container.Name(), RepairStation::CONTAINER_NAME);
    EXPECT_EQ(container.Capacity(), 1);
    EXPECT_EQ(container.Inventory(), nullptr);
    // Asking again returns the same pointer, so the container is kept and not made anew on each
    // call.
    EXPECT_EQ(bench->GetContainers(), containers);

    // Three ways to fail the restriction: wood lacks both durability and blueprint, the knife
    // lacks the blueprint, the beans lack durability.
    EXPECT_EQ(container.AddItem(Make(WOOD, 1)), 0);
    EXPECT_EQ(container.AddItem(Make(KNIFE, 1)), 0);
    EXPECT_EQ(container.AddItem(Make(BEANS, 1)), 0);
    EXPECT_EQ(bench->ItemToRepair(), nullptr);
    auto hammer = Hammer(50);
    EXPECT_EQ(container.AddItem(hammer), 1);
    EXPECT_EQ(bench->ItemToRepair(), hammer.get());
}

TEST_F(RepairStationTest, TheCostFollowsTheWearOfTheItemInTheSlot) {
    // Each amount is the blueprint's amount times the missing share of durability, rounded, then
    // raised to at least 1. At 40 the share is 0.6, so 3 wood give 1.8 and cost 2, and 2 stone
    // give 1.2 and cost 1. At 99 the products are 0.03 and 0.02, which round to 0 and are raised.
    // The 99.995 row shows that an empty cost does not mean that nothing can be repaired.
    struct Case {
        float durability;
        const char* costs;
        bool canRepair;
    } cases[] = {
        {40, "3:2 7:1", true},       // 1.8 and 1.2
        {75, "3:1 7:1", true},       // 0.75 and 0.5: half rounds to even 0, raised to 1
        {0, "3:3 7:2", true},        // fully worn costs the whole blueprint
        {99, "3:1 7:1", true},       // every line costs at least 1
        {99.995f, "", true},         // too little wear to cost anything, yet below full
        {100, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.durability);
        RepairStation* bench = Bench();
        IItemContainer& container = *bench->GetContainers()[0];
        container.AddItem(Hammer(c.durability));
        EXPECT_EQ(Costs(*bench), c.costs);
        EXPECT_EQ(bench->CanRepairItem(), c.canRepair);
    }
}

TEST_F(RepairStationTest, WearWhileInTheSlotAndTakingTheItemOutUpdateTheCost) {
    RepairStation* bench = Bench();
    IItemContainer& container = *bench->GetContainers()[0];
    EXPECT_EQ(Costs(*bench), "");
    EXPECT_FALSE(bench->CanRepairItem());

    auto hammer = Hammer(100);
    container.AddItem(hammer);
    EXPECT_EQ(Costs(*bench), "");
    // The hammer is already in the slot, so the new cost can only come from following the item,
    // not from adding it.
    SetDurability(*hammer, 40);
    EXPECT_EQ(Costs(*bench), "3:2 7:1");

    // The test's own pointer keeps the hammer alive after it leaves the slot.
    EXPECT_TRUE(container.RemoveItem(hammer.get()));
    EXPECT_EQ(bench->ItemToRepair(), nullptr);
    EXPECT_EQ(Costs(*bench), "");
    EXPECT_FALSE(bench->CanRepairItem());
}

TEST_F(RepairStationTest, RepairTakesTheCostAndRestoresTheItemEvenWithoutTheMaterials) {
    Workshop();

    bench->RepairItem(*character);
    // 5 wood less 2 and 3 stone less 1.
    EXPECT_EQ(Stock(*inventory), "3:3 7:2");
    EXPECT_FLOAT_EQ(DurabilityOf(*hammer), RepairStation::MAX_DURABILITY);
    EXPECT_EQ(Costs(*bench), "");
    EXPECT_FALSE(bench->CanRepairItem());

    // A second call in the same frame costs nothing more.
    bench->RepairItem(*character);
    EXPECT_EQ(Stock(*inventory), "3:3 7:2");

    // Fully worn, the hammer costs the whole blueprint of 3 wood and 2 stone, exactly what is
    // left.
    SetDurability(*hammer, 0);
    bench->RepairItem(*character);
    EXPECT_EQ(Stock(*inventory), "3:0 7:0");
    EXPECT_FLOAT_EQ(DurabilityOf(*hammer), RepairStation::MAX_DURABILITY);

    // Nothing left to take: the screen checks the materials, the station restores regardless.
    SetDurability(*hammer, 10);
    // At 10 the cost would be 3 wood (2.7) and 2 stone (1.8), but the stock is empty. The counts
    // stay at 0 and the hammer is restored all the same.
    bench->RepairItem(*character);
    EXPECT_EQ(Stock(*inventory), "3:0 7:0");
    EXPECT_FLOAT_EQ(DurabilityOf(*hammer), RepairStation::MAX_DURABILITY);
}

TEST_F(RepairStationTest, AnItemTakenOutDuringTheWaitIsNeitherRepairedNorPaidFor) {
    Workshop();
    // The slot is emptied before the repair call, so that call has no item to work on. Both the
    // stock and the hammer's 40 must stay as they were.
    bench->GetContainers()[0]->RemoveItem(hammer.get());

    bench->RepairItem(*character);
    EXPECT_EQ(Stock(*inventory), "3:5 7:3");
    EXPECT_FLOAT_EQ(DurabilityOf(*hammer), 40);
}

TEST_F(RepairStationTest, TheSavedContainerComesBackWithItsItemAndCost) {
    RepairStation* bench = Bench();
    // Nobody has asked this bench for its containers yet, so there is nothing to save and the
    // record is null.
    EXPECT_EQ(bench->SaveMembers(), nullptr);
    bench->GetContainers()[0]->AddItem(Hammer(40));
    std::unique_ptr<engine::SaveRecord> saved = bench->SaveMembers();
    ASSERT_NE(saved, nullptr);

    // The first bench stays in use during the load. Its cost at the end shows that the loaded
    // hammer is a separate item, since wearing or removing that one leaves the first alone.
    RepairStation* loaded = Bench();
    loaded->LoadMembers(*saved);
    ASSERT_NE(loaded->ItemToRepair(), nullptr);
    EXPECT_EQ(loaded->ItemToRepair()->Id(), HAMMER);
    EXPECT_FLOAT_EQ(DurabilityOf(*loaded->ItemToRepair()), 40);
    EXPECT_EQ(Costs(*loaded), "3:2 7:1");
    IItemContainer& container = *loaded->GetContainers()[0];
    EXPECT_EQ(container.Inventory(), nullptr);
    // Still listened to, and still restricted.
    SetDurability(*loaded->ItemToRepair(), 75);
    EXPECT_EQ(Costs(*loaded), "3:1 7:1");
    container.RemoveItem(loaded->ItemToRepair());
    EXPECT_EQ(Costs(*loaded), "");
    EXPECT_EQ(container.AddItem(Make(WOOD, 1)), 0);
    // The first station keeps its own.
    EXPECT_EQ(Costs(*bench), "3:2 7:1");
}

TEST_F(RepairStationTest, ASavedContainerWithoutASlotIsRefused) {
    RepairStation* bench = Bench();
    RepairStation::SaveData empty;
    // Zero slots and no restrictions: taken over as it is, this container could never hold an item
    // to repair.
    empty.Container = std::make_shared<ItemContainer>(nullptr, "RepairStation", 0,
                                                      std::vector<std::unique_ptr<ItemRestriction>>{});
    // Cleared so that the count covers the warning of this load alone.
    log.Clear();
    bench->LoadMembers(empty);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    // The bench falls back on a container of its own, with one slot and the usual restriction.
    EXPECT_EQ(bench->GetContainers()[0]->Capacity(), 1);
    EXPECT_EQ(bench->GetContainers()[0]->AddItem(Make(WOOD, 1)), 0);
}

TEST_F(RepairStationTest, RepairDurationIsBounded) {
    RepairStation* bench = Bench();
    EXPECT_FLOAT_EQ(bench->RepairDuration(), 1.0f);
    // NaN compares false with any number, so it can slip through a plain range check. It has to
    // end at 0, as a negative duration does.
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        bench->SetRepairDuration(bad);
        EXPECT_FLOAT_EQ(bench->RepairDuration(), 0.0f);
    }
    bench->SetRepairDuration(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(bench->RepairDuration(), RepairStation::MAX_REPAIR_DURATION);
}

}  // namespace

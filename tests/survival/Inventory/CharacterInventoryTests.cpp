/*
 * Checks how a character's inventory is filled at start, saved, restored, changed and dropped
 * from. The fixture's Player creates a character with given start-up data, and Contents writes a
 * container as one word per slot: id:count, or a dash when empty. Saved sizes and saved item lists
 * have to be written before Player is called, because the inventory takes them up as it starts. A
 * test that needs several sessions destroys the old character before making the next one.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "survival/Inventory/ItemWeightRestriction.h"
#include "survival/Inventory/InventoryUtility.h"
#include "survival/UI/SlotUnlockManager.h"
#include "survival/Wieldables/FPSSurvivalBookInput.h"
#include "engine/Files/PersistentData.h"
#include "tests/support/BadFiles.h"
#include "tests/survival/CharacterInventoryFixture.h"

using engine::LogLevel;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Builds the saved list as compact JSON: {2, 1} and {3, 7} give
// [{"itemId":2,"stackCount":1},{"itemId":3,"stackCount":7}]. One test compares this text with what
// the inventory writes, so key order and the lack of spaces matter.
std::string SavedList(std::initializer_list<std::pair<int, int>> entries) {
    std::string text = "[";
    for (const auto& [id, count] : entries) {
        // A length above 1 means something already follows the opening bracket, so the first entry
        // gets no comma.
        if (text.size() > 1) text += ",";
        // Doubled braces are fmt's escape for a literal brace.
        text += fmt::format(R"({{"itemId":{},"stackCount":{}}})", id, count);
    }
    return text + "]";
}

}  // namespace

TEST_F(CharacterInventoryTest, StartsWithTheStartupContainersAndTheSavedBackpackSize) {
    PlayerLocalData::SetBackpackContainerCapacity(12);
    PlayerLocalData::SetBackpackWeight(40);
    Inventory* inventory = Player(StandardStartup());

    ASSERT_EQ(character->Inventory(), inventory);
    ASSERT_EQ(inventory->Containers().size(), 2u);
    // Twelve slots: two filled and ten empty. Without a saved capacity the same start-up data
    // gives ten, as the later tests show.
    EXPECT_EQ(Contents(*inventory->Containers()[0]), "1:2 2:1 - - - - - - - - - -");
    EXPECT_EQ(Contents(*inventory->Containers()[1]), "5:1 -");
    ItemWeightRestriction* limit = nullptr;
    ASSERT_TRUE(InventoryUtility::TryGetRestriction(*inventory, limit));
    EXPECT_FLOAT_EQ(limit->MaxWeight(), 40);
    // Two items of 0.5 kg and single ones of 1 kg and 2 kg make 4 kg. The sum covers both
    // containers, so this limit belongs to the whole inventory.
    EXPECT_FLOAT_EQ(limit->TotalWeight(), 2 * 0.5f + 1 + 2);
    // The slot-unlock manager was made for the scene and kept the character.
    auto* manager = dynamic_cast<SlotUnlockManager*>(&ISlotUnlockManager::Instance());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Character(), character);
    EXPECT_EQ(manager->GetSceneObject().Name(), "SlotUnlockManager_AutoCreated");
    // The start-up data is let go of once it has been used.
    EXPECT_EQ(inventory->StartupData(), nullptr);
    // The backpack has no weight limit of its own; it is not asked for one on every start.
    EXPECT_FALSE(log.Contains("Bu container'da ağırlık kısıtlaması yok.", engine::LogLevel::Warning));
}

TEST_F(CharacterInventoryTest, ContainerEventsAreForwardedInOrder) {
    // Starts without containers, so the recorded lines come from the box alone.
    Inventory* inventory = Player(Startup({}));
    testing_support::EventRecorder rec;
    inventory->InventoryChanged.Add([&] { rec.Record("Inventory"); });
    inventory->ItemChanged.Add([&](const ItemSlot::CallbackArgs& a) { rec.Record("Item", ItemSlot::CallbackTypeName(a.Type)); });
    inventory->ContainersChanged.Add([&](IItemContainer* c, bool added) { rec.Record("Containers", c->Name(), added); });

    auto box = std::make_shared<ItemContainer>(inventory, "Box", 2, std::vector<std::unique_ptr<ItemRestriction>>{});
    inventory->AddContainer(box);
    box->AddItem(WOOD, 1);
    // The test's shared pointer keeps the box alive after its removal, which lets the next line
    // check that its events no longer reach the inventory.
    inventory->RemoveContainer(box.get());
    box->AddItem(WOOD, 1);  // no longer followed
    // In each step the general change comes before the specific one. The last AddItem leaves no
    // line.
    EXPECT_THAT(rec.Lines(), ElementsAre("Inventory", "Containers(Box,true)", "Inventory", "Item(ItemAdded)",
                                         "Inventory", "Containers(Box,false)"));
}

TEST_F(CharacterInventoryTest, TheSavedItemListRoundTripsThroughThePlayerState) {
    Inventory* inventory = Player(StandardStartup());
    IItemContainer& backpack = *inventory->Containers()[0];
    backpack.AddItem(WOOD, 7);
    // Empties the first slot, so the water in slot 1 and the wood in slot 2 have a gap before
    // them.
    backpack[0].SetItem(nullptr);  // a gap is not saved
    auto* book = character->GetSceneObject().AddComponent<FPSSurvivalBookInput>();
    book->SetEnableMode(InputEnableMode::Manual);
    book->SetEnabled(true);
    Step();
    // Enabling the book and running a frame must not write the list yet.
    EXPECT_FALSE(PlayerLocalData::IsInventorySaved());
    book->SetEnabled(false);  // every disable writes the list

    const std::string expected = SavedList({{WATER, 1}, {WOOD, 7}});
    EXPECT_TRUE(PlayerLocalData::IsInventorySaved());
    EXPECT_EQ(PlayerLocalData::GetSavedInventoryJson(), expected);

    // A new session reads it from the file.
    PlayerLocalData::Unload();
    engine::Object::DestroyImmediate(&character->GetSceneObject());
    Inventory* next = Player(StandardStartup());
    // The gap is gone: entries are placed by their position in the list, so water moves from slot
    // 1 to 0 and wood from 2 to 1.
    EXPECT_EQ(Contents(*next->Containers()[0]), "2:1 3:7 - - - - - - - -");
    EXPECT_EQ(Contents(*next->Containers()[1]), "5:1 -");  // only the backpack is restored
}

// An entry's index decides its slot. Stacks of 3 and 4 wood are therefore not merged into 7, and
// an entry that can't be used still takes up its place. A negative count is treated like 0, and 9
// beans become a full stack of 5.
TEST_F(CharacterInventoryTest, TheSavedListFillsTheBackpackFromItsFirstSlot) {
    struct Case {
        std::string list;
        std::string backpack;
    } cases[] = {
        // Three entries fill slots 0 to 2, whatever the start-up data put there.
        {SavedList({{WOOD, 3}, {WOOD, 4}, {BEANS, 1}}), "3:3 3:4 1:1 - - - - - - -"},
        // A count of 0 and an unknown id leave their slots empty; counts above the stack are clamped.
        {SavedList({{WOOD, 0}, {99, 2}, {BEANS, 9}, {WATER, -1}}), "- - 1:5 - - - - - - -"},
        // Entries beyond the capacity are ignored.
        {SavedList({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {3, 1}, {3, 1}}),
         "1:1 1:1 1:1 1:1 1:1 1:1 1:1 1:1 1:1 1:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        PlayerLocalData::SaveInventoryJson(c.list);
        Inventory* inventory = Player(StandardStartup());
        EXPECT_EQ(Contents(*inventory->Containers()[0]), c.backpack);
        // Removes this session's character before the next case creates its own.
        engine::Object::DestroyImmediate(&character->GetSceneObject());
    }
}

// Each broken list must lead to the same four results: start-up contents, a warning, the save path
// in a warning, and a copy of the exact bytes.
TEST_F(CharacterInventoryTest, AMalformedSavedListIsKeptAsideAndTheStartupDataUsed) {
    std::vector<testing_support::BadFile> lists = {
        {"an object", R"({"itemId":1})"},
        {"no objects", "[1,2]"},
        {"an id as text", R"([{"itemId":"1","stackCount":2}])"},
        {"no count", R"([{"itemId":1}])"},
        {"a count nested 100,000 deep", R"([{"itemId":1,"stackCount":)" + testing_support::NestedJson(100000) + "}]"},
    };
    // Adds the shared set of broken JSON files, then the files made for this list. A file named
    // valid.json is the counter-check: it must load with an empty log.
    for (auto& bad : testing_support::BadJsonFiles()) lists.push_back(std::move(bad));
    for (auto& own : testing_support::FixtureFiles("inventory-list")) lists.push_back(std::move(own));
    const std::filesystem::path kept = engine::PersistentData::PathFor(Inventory::BROKEN_SAVED_LIST_FILE);
    for (const auto& bad : lists) {
        SCOPED_TRACE(bad.name);
        // A copy left by the previous case could otherwise satisfy the check of the kept bytes.
        testing_support::RemoveBrokenCopies(kept);
        PlayerLocalData::SaveInventoryJson(bad.bytes);
        // Cleared after saving and before the start, so the entries checked below come from this
        // case's start.
        log.Clear();
        Inventory* inventory = Player(StandardStartup());

        if (bad.name == "valid.json") {
            EXPECT_EQ(Contents(*inventory->Containers()[0]), "2:1 3:7 - - - - - - - -");
            EXPECT_TRUE(log.Entries().empty());
        } else {
            EXPECT_EQ(Contents(*inventory->Containers()[0]), "1:2 2:1 - - - - - - - -");
            EXPECT_TRUE(log.Contains("The saved item list could not be read", LogLevel::Warning));
            EXPECT_TRUE(log.Contains(PlayerLocalData::SavePath(), LogLevel::Warning));
            EXPECT_TRUE(testing_support::BytesKept(kept, bad.bytes));
        }
        engine::Object::DestroyImmediate(&character->GetSceneObject());
    }
}

// Two ways to have no backpack: no start-up data at all, and start-up data with an empty container
// list. Each has its own warning, so the two are told apart although the log is not cleared in
// between. The saved list stays in place for both.
TEST_F(CharacterInventoryTest, ASavedListWithoutABackpackToFillIsSkipped) {
    PlayerLocalData::SaveInventoryJson(SavedList({{WOOD, 3}}));
    Inventory* bare = Player(nullptr);
    EXPECT_TRUE(bare->Containers().empty());
    EXPECT_TRUE(log.Contains("the inventory has no start-up data", LogLevel::Warning));
    engine::Object::DestroyImmediate(&character->GetSceneObject());

    Inventory* empty = Player(Startup({}));
    EXPECT_TRUE(empty->Containers().empty());
    EXPECT_TRUE(log.Contains("the start-up data has no container", LogLevel::Warning));
}

TEST_F(CharacterInventoryTest, AnInventoryLoadedFromASaveSlotIgnoresStartupDataAndTheSavedList) {
    // The saved capacity sets the size of the first container, so it matches the three slots given
    // to the pack.
    PlayerLocalData::SetBackpackContainerCapacity(3);
    Inventory* first = Player(Startup({Entry("Pack", 3, {}, {Give(WOOD, 6)})}));
    std::unique_ptr<engine::SaveRecord> record = first->SaveMembers();
    engine::Object::DestroyImmediate(&character->GetSceneObject());

    // Beans in the contents would betray the saved list, and a second container the start-up data.
    PlayerLocalData::SaveInventoryJson(SavedList({{BEANS, 1}}));
    Inventory* loaded = Player(StandardStartup(), [&](Inventory& inventory) { inventory.LoadMembers(*record); });
    ASSERT_EQ(loaded->Containers().size(), 1u);
    EXPECT_EQ(loaded->Containers()[0]->Name(), "Pack");
    EXPECT_EQ(Contents(*loaded->Containers()[0]), "3:6 - -");
    ItemWeightRestriction* limit = nullptr;
    ASSERT_TRUE(InventoryUtility::TryGetRestriction(*loaded, limit));
    // Six wood at 1 kg each: the total must be right after loading too, not just after adding
    // items.
    EXPECT_FLOAT_EQ(limit->TotalWeight(), 6);
}

TEST_F(CharacterInventoryTest, AddingOffersTheRestToEveryContainerInTurn) {
    PlayerLocalData::SetBackpackContainerCapacity(1);
    Inventory* inventory = Player(Startup({Entry("Backpack", 1, {}, {Give(WOOD, 5)}), Entry("Holster", 1, {WIELDABLE}),
                                           Entry("Box", 2)}));
    auto wood = Make(WOOD, 10);
    // The backpack's stack grows from 5 to 10, the holster takes wieldables only, and the box gets
    // the remaining 5. The result is the number taken, and the caller's stack shrinks by the same
    // number.
    EXPECT_EQ(inventory->AddItem(wood), 10);
    EXPECT_EQ(Contents(*inventory->Containers()[0]), "3:10");
    EXPECT_EQ(Contents(*inventory->Containers()[2]), "3:5 -");
    EXPECT_EQ(wood->StackCount(), 0);

    // The inventory-wide weight limit (30 kg; 25 held) leaves the rest with the caller.
    EXPECT_EQ(inventory->AddItem(Make(WOOD, 10)), 10);
    auto more = Make(WOOD, 10);
    EXPECT_EQ(inventory->AddItem(more), 5);
    EXPECT_EQ(more->StackCount(), 5);

    // By id: the first container only.
    EXPECT_EQ(inventory->AddItems(BEANS, 3), 0);
    EXPECT_EQ(inventory->GetItemsCount(WOOD), 30);
}

TEST_F(CharacterInventoryTest, RemovingByIdTakesFromEachContainerWhatIsStillMissing) {
    PlayerLocalData::SetBackpackContainerCapacity(2);
    Inventory* inventory = Player(Startup({Entry("Backpack", 2, {}, {Give(WOOD, 3)}), Entry("Box", 2, {}, {Give(WOOD, 10)})}));
    // The backpack gives its 3 wood and the box the missing 2, which leaves 8 of its 10.
    EXPECT_EQ(inventory->RemoveItems(WOOD, 5), 5);
    EXPECT_EQ(Contents(*inventory->Containers()[0]), "- -");
    EXPECT_EQ(Contents(*inventory->Containers()[1]), "3:8 -");
    EXPECT_EQ(inventory->RemoveItems(WOOD, 0), 0);

    auto axe = Make(AXE, 1);
    inventory->Containers()[1]->AddItem(axe);
    // Looks for this very item object; the overload below looks for its id.
    EXPECT_TRUE(inventory->ContainsItem(axe.get()));
    EXPECT_TRUE(inventory->ContainsItem(AXE));
    EXPECT_TRUE(inventory->RemoveItem(axe.get()));
    EXPECT_FALSE(inventory->ContainsItem(AXE));
    // A second removal finds nothing and returns false. The test still holds the axe, so the
    // pointer stays valid.
    EXPECT_FALSE(inventory->RemoveItem(axe.get()));
}

TEST_F(CharacterInventoryTest, DroppedItemsBecomeTheirKindsPickupsAfterTheDelay) {
    Inventory* inventory = Player(Startup({Entry("Backpack", 4)}), [&](Inventory& inv) {
        inv.GetDropSettings().GenericPickup = engine::Resources::Load<engine::Template>("Pickups/Generic");
    });
    IItemContainer& backpack = *inventory->Containers()[0];
    backpack.AddItem(BEANS, 3);
    // The three beans become the crate pickup, while the single one below becomes the tin: the
    // stack size decides between an item's pickups.
    inventory->DropItem(backpack[0], 0.5f);
    EXPECT_FALSE(backpack[0].HasItem());  // emptied at once
    inventory->DropItem(Make(BEANS, 1), 0);
    // Water has no pickup of its own here and falls back to the generic one.
    inventory->DropItem(Make(WATER, 1), 0);
    EXPECT_NE(runtime->FindObject("BeansTin(Clone)"), nullptr);
    EXPECT_NE(runtime->FindObject("Generic(Clone)"), nullptr);
    // With a delay of 0 the other two exist at once, without a frame; this one still waits for its
    // half second.
    EXPECT_EQ(runtime->FindObject("BeansCrate(Clone)"), nullptr);
    Simulate(0.6f);
    EXPECT_NE(runtime->FindObject("BeansCrate(Clone)"), nullptr);

    inventory->GetDropSettings().GenericPickup = nullptr;
    // Wood relies on the generic pickup, so with that set to null the drop logs an error.
    inventory->DropItem(Make(WOOD, 1), 0);
    EXPECT_TRUE(log.Contains("The generic pickup cannot be null.", LogLevel::Error));
}

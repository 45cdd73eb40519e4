#include <gmock/gmock.h>

#include "survival/ItemActions/AutoMoveAction.h"
#include "survival/Workstations/InventoryInspectManager.h"
#include "survival/Workstations/StorageStation.h"
#include "tests/survival/ItemActions/ItemActionFixture.h"

namespace {

// A rifle and beans in a backpack of 4, the axe in a holster of `holster` slots; no workstation open.
class AutoMoveActionTest : public ItemActionTest {
protected:
    void MakePlayer(int holster) {
        PlayerLocalData::SetBackpackContainerCapacity(4);
        inventory = Player(Startup({Entry("Backpack", 4, {}, {Give(RIFLE, 1), Give(BEANS, 2)}),
                                    Entry("Holster", holster, {WIELDABLE}, {Give(AXE, 1)})}),
                           [this](Inventory& inv) {
                               inspector = inv.GetSceneObject().AddComponent<InventoryInspectManager>();
                           });
        action = engine::DataAsset::CreateInstance<AutoMoveAction>();
        action->SetTags(WIELDABLE, {});
    }
    // A storage box of `spots` holding `items`, open for the player.
    IItemContainer& OpenBox(int spots, std::vector<ItemGenerator> items) {
        auto* box = engine::SceneObject::Create("Box")->AddComponent<StorageStation>();
        box->SetStorageSpots(spots);
        box->SetInitialItems(std::move(items));
        Step();
        inspector->StartInspection(box);
        return *box->GetContainers()[0];
    }
    std::unique_ptr<AutoMoveAction> action;
    InventoryInspectManager* inspector = nullptr;
};

TEST_F(AutoMoveActionTest, FromStorageAWieldableGoesToTheHolster) {
    struct Case {
        int holster;
        const char *backpack, *holstered;
    };
    // A full holster trades its first slot for the rifle.
    for (const Case& c : {Case{2, "- 1:2 - -", "5:1 6:1"}, Case{1, "5:1 1:2 - -", "6:1"}}) {
        SCOPED_TRACE(c.holster);
        MakePlayer(c.holster);
        ASSERT_TRUE(action->Perform(SlotOf(0, 0), *character, 1.0f));
        EXPECT_EQ(Contents(Container(0)), c.backpack);
        EXPECT_EQ(Contents(Container(1)), c.holstered);
    }
}

TEST_F(AutoMoveActionTest, FromTheHolsterItGoesToStorageAndFoodStaysPut) {
    MakePlayer(2);
    action->Perform(SlotOf(1, 0), *character, 1.0f);
    EXPECT_EQ(Contents(Container(0)), "6:1 1:2 5:1 -");
    EXPECT_EQ(Contents(Container(1)), "- -");

    action->Perform(SlotOf(0, 1), *character, 1.0f);
    EXPECT_EQ(Contents(Container(0)), "6:1 1:2 5:1 -");
    EXPECT_FALSE(action->Perform(SlotOf(0, 3), *character, 1.0f));
    EXPECT_FALSE(action->Perform(Make(RIFLE, 1), *character, 1.0f));
}

TEST_F(AutoMoveActionTest, WithAStationOpenItemsGoThereAndComeBackToStorageFirst) {
    MakePlayer(2);
    IItemContainer& box = OpenBox(2, {Give(RIFLE, 1)});
    // From the backpack and from the holster alike, the open station comes first.
    action->Perform(SlotOf(0, 1), *character, 1.0f);
    EXPECT_EQ(Contents(box), "6:1 1:2");
    EXPECT_EQ(Contents(Container(0)), "6:1 - - -");
    // A full station trades places with the moved item.
    action->Perform(SlotOf(1, 0), *character, 1.0f);
    EXPECT_EQ(Contents(box), "5:1 1:2");
    EXPECT_EQ(Contents(Container(1)), "6:1 -");

    // Out of the station: storage before the holster.
    action->Perform(box[0], *character, 1.0f);
    EXPECT_EQ(Contents(Container(0)), "6:1 5:1 - -");
    EXPECT_EQ(Contents(box), "- 1:2");

    inspector->StopInspection();
    action->Perform(SlotOf(0, 0), *character, 1.0f);
    EXPECT_EQ(Contents(Container(1)), "6:1 6:1") << "closed again, a wieldable goes to the holster";
}

}  // namespace

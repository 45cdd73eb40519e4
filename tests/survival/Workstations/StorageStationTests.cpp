/*
 * Checks a box that makes its container on first request, fills it with its initial items and from
 * then on hands out the same one. A box can be closed to additions, which must not keep the
 * initial items out. A loaded container takes the place of the initial items, while a record
 * without a usable container leaves the box to make its own.
 */
#include <gmock/gmock.h>
#include "survival/Workstations/StorageStation.h"
#include "tests/survival/CharacterInventoryFixture.h"

namespace {

class StorageStationTest : public CharacterInventoryTest {
protected:
    // The settings have to be in place before GetContainers is first called, since the container
    // is built from them then.
    StorageStation* Box(int spots, bool canAdd, std::vector<ItemGenerator> items) {
        auto* box = engine::SceneObject::Create("Box")->AddComponent<StorageStation>();
        box->SetStorageSpots(spots);
        box->SetCanAddItems(canAdd);
        box->SetInitialItems(std::move(items));
        Step();
        return box;
    }
};

TEST_F(StorageStationTest, TheContainerIsMadeOnceWithItsInitialItems) {
    StorageStation* box = Box(4, true, {Give(WOOD, 7), Give(WOOD, 5), Give(AXE, 1)});
    std::vector<IItemContainer*> containers = box->GetContainers();
    ASSERT_EQ(containers.size(), 1u);
    EXPECT_EQ(containers[0]->Name(), StorageStation::CONTAINER_NAME);
    EXPECT_EQ(containers[0]->Inventory(), nullptr);
    // 7 and 5 wood make 12, stored as a full stack of 10 and a rest of 2. The axe takes the third
    // spot and "-" marks the free one.
    EXPECT_EQ(Contents(*containers[0]), "3:10 3:2 5:1 -");
    EXPECT_EQ(box->GetContainers(), containers);
    EXPECT_EQ(containers[0]->AddItem(Make(BEANS, 2)), 2);
}

TEST_F(StorageStationTest, ABoxNothingCanBeAddedToStillHoldsItsInitialItems) {
    StorageStation* box = Box(3, false, {Give(WOOD, 7), Give(WOOD, 5), Give(BEANS, 1)});
    IItemContainer& container = *box->GetContainers()[0];
    EXPECT_EQ(Contents(container), "3:10 3:2 1:1");
    EXPECT_EQ(container.AddItem(Make(WATER, 1)), 0);
    // Taking the beans out frees a spot, so the refusal that follows comes from the setting and
    // not from a lack of room.
    EXPECT_TRUE(container.RemoveItem(container[2].Item().get()));
    EXPECT_EQ(container.AddItem(Make(BEANS, 1)), 0);
}

TEST_F(StorageStationTest, SavesNothingBeforeItIsOpenedThenItsContainer) {
    StorageStation* box = Box(3, false, {Give(WOOD, 4)});
    EXPECT_EQ(box->SaveMembers(), nullptr);

    box->GetContainers()[0]->RemoveItem(WOOD, 1);
    std::unique_ptr<engine::SaveRecord> saved = box->SaveMembers();
    ASSERT_NE(saved, nullptr);

    StorageStation* loaded = Box(3, false, {Give(BEANS, 2)});
    loaded->LoadMembers(*saved);
    IItemContainer& container = *loaded->GetContainers()[0];
    // The 3 wood are the saved 4 less the one removed. This box's own 2 beans do not appear,
    // because the loaded container replaces them.
    EXPECT_EQ(Contents(container), "3:3 - -");
    EXPECT_EQ(container.Inventory(), nullptr);
    // Still take-only, as saved.
    EXPECT_EQ(container.AddItem(Make(WOOD, 1)), 0);
}

TEST_F(StorageStationTest, LoadingSomethingElseLeavesTheContainerToBeMade) {
    StorageStation* box = Box(2, true, {Give(WATER, 1)});
    StorageStation::SaveData empty;
    Inventory::SaveData other;
    // One record has no container put into it, the other is of another type. Neither may count as
    // loaded, so the initial water still appears.
    box->LoadMembers(empty);
    box->LoadMembers(other);
    EXPECT_EQ(Contents(*box->GetContainers()[0]), "2:1 -");
}

}  // namespace

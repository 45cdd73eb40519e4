/*
 * Follows one craft from the request to the finished item. Craft checks the blueprint against the
 * player's containers and starts a timed wait on the overlay. When that wait ends, the materials
 * are checked again, taken, and the product goes into the backpack, with any rest dropped in the
 * world. The tests break this path at different points, by cancelling, by removing materials, the
 * crafting part or the overlay, and check that the materials stay and that a new craft can start.
 */
#include <functional>
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Content/Resources.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "survival/Crafting/CraftingManager.h"
#include "survival/CustomActions/CustomActionManagerUI.h"
#include "survival/Inventory/CraftingData.h"
#include "survival/Inventory/ItemPickup.h"
#include "survival/Vessik/World/World.h"
#include "tests/survival/CharacterInventoryFixture.h"
#include "tests/survival/Notices.h"

using engine::SceneObject;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// A player with a backpack and a crate, a crafting part, and an overlay to wait on. Wood 3 (stacks of
// 10) and Stone 7 make Planks 8 (stacks of 2); Beans 1 have no blueprint.
class CraftingTest : public CharacterInventoryTest {
protected:
    static constexpr int32_t STONE = 7, PLANK = 8;
    static constexpr float DURATION = 1.0f;

    CraftingTest() {
        Kind("Stone", STONE, 1, 10);
        Kind("Planks", PLANK, 1, 2);
        // This template carries an ItemPickup, the component that Dropped searches for.
        Write("Pickups/Dropped.json", R"({"$type": "Template", "root": {"name": "Dropped", "layer": 9,
            "components": [{"$type": "BoxCollider"}, {"$type": "SimpleInteractable"}, {"$type": "ItemPickup"}]}})");
    }

    void SetUp() override {
        data = engine::DataAsset::CreateInstance<CraftingData>();
        data->SetBlueprint({CraftRequirement(WOOD, 2), CraftRequirement(STONE, 1)});
        data->SetCraftDuration(DURATION);
        plank = DataDefinition<ItemDefinition>::GetWithId(PLANK);
        // The definition gets a reference while `data` keeps ownership, so each SetUp has to point
        // the definition at the newly made data.
        plank->SetData({engine::Ref<ItemData>(data.get())});
        overlay = SceneObject::Create("Overlay")->AddComponent<CustomActionManagerUI>();
    }

    // Backpack of `backpack` slots with 2 wood, crate of 4 with 1 stone.
    void MakePlayer(int backpack = 4, std::vector<ItemGenerator> backpackItems = {Give(WOOD, 2)}) {
        // The capacity in the player state is set to the same number as the startup entry, so that
        // both agree on the backpack's size.
        PlayerLocalData::SetBackpackContainerCapacity(backpack);
        inventory = Player(Startup({Entry("Backpack", backpack, {}, std::move(backpackItems)),
                                    Entry("Crate", 4, {}, {Give(STONE, 1)})}),
                           [this](Inventory& inv) {
                               inv.GetDropSettings().GenericPickup =
                                   engine::Resources::Load<engine::Template>("Pickups/Dropped");
                               // The crafting part is added while the player is still inactive, so
                               // it starts together with the inventory.
                               crafting = inv.GetSceneObject().AddComponent<CraftingManager>();
                           });
    }
    // The index follows the order of the startup entries: 0 is the backpack and 1 the crate.
    IItemContainer& Container(int index) { return *inventory->Containers()[index]; }
    void Wait(float seconds) { Simulate(seconds); }

    std::unique_ptr<CraftingData> data;
    ItemDefinition* plank = nullptr;
    CustomActionManagerUI* overlay = nullptr;
    Inventory* inventory = nullptr;
    CraftingManager* crafting = nullptr;
    Notices notices;
};

TEST_F(CraftingTest, MaterialsAcrossContainersStayDuringTheWaitAndAreTakenAtTheEnd) {
    MakePlayer();
    ICraftingManagerCC* part = nullptr;
    ASSERT_TRUE(character->TryGetCC(part));
    part->Craft(plank);
    EXPECT_TRUE(part->IsCrafting());
    EXPECT_EQ(crafting->CurrentItemToCraft(), plank);
    EXPECT_EQ(Contents(Container(0)), "3:2 - - -");
    EXPECT_EQ(Contents(Container(1)), "7:1 - - -");

    // The second request comes while the first is waiting and must be ignored, neither queued nor
    // allowed to restart the wait.
    part->Craft(plank);
    Wait(DURATION / 2);
    EXPECT_EQ(Contents(Container(1)), "7:1 - - -") << "nothing is taken before the wait ends";

    Wait(DURATION);
    EXPECT_FALSE(part->IsCrafting());
    EXPECT_EQ(Contents(Container(0)), "8:1 - - -") << "one batch, though Craft was called twice";
    EXPECT_EQ(Contents(Container(1)), "- - - -") << "the stone came from the crate";
    EXPECT_THAT(notices.lines, ElementsAre("Info: CraftedKey Planks"));
    EXPECT_THAT(notices.icons, ElementsAre(plank->Icon()));
    EXPECT_THAT(Dropped(), IsEmpty());
}

TEST_F(CraftingTest, RefusalsAreSilentAndLeaveThePartIdle) {
    MakePlayer(4, {Give(WOOD, 1)});
    crafting->Craft(plank);  // one wood short
    crafting->Craft(nullptr);
    crafting->Craft(DataDefinition<ItemDefinition>::GetWithId(BEANS));  // no blueprint
    EXPECT_FALSE(crafting->IsCrafting());
    EXPECT_FALSE(overlay->Enabled());
    Wait(DURATION * 2);
    EXPECT_EQ(Contents(Container(0)), "3:1 - - -");
    EXPECT_THAT(notices.lines, IsEmpty());
    EXPECT_FALSE(log.Contains("craft"));
}

TEST_F(CraftingTest, DataThatIsNotCraftableIsRefused) {
    MakePlayer();
    // An empty blueprint would make planks out of nothing; an amount of 0 would take the materials for
    // nothing, with a notice of something crafted.
    for (const auto& spoil : std::vector<std::function<void()>>{
             [this] { data->SetBlueprint({}); }, [this] { data->SetCraftAmount(0); }}) {
        // Running SetUp again replaces the data, so each case starts from a good blueprint.
        // Without it, the amount of 0 would be tried on a blueprint already emptied by the first
        // case, and the refusal would prove nothing about the amount.
        SetUp();
        spoil();
        crafting->Craft(plank);
        EXPECT_FALSE(crafting->IsCrafting());
        Wait(DURATION * 2);
        EXPECT_EQ(Contents(Container(0)), "3:2 - - -");
        EXPECT_EQ(Contents(Container(1)), "7:1 - - -");
        EXPECT_THAT(notices.lines, IsEmpty());
    }
}

TEST_F(CraftingTest, WhatDoesNotFitTheBackpackIsDroppedInFullStacksWithoutANotice) {
    // 7 planks in stacks of 2: the backpack's one free slot takes 2 (the wood leaves its slot free
    // too, so 4), the other 3 are dropped as a stack of 2 and one of 1.
    data->SetCraftAmount(7);
    MakePlayer(2, {Give(WOOD, 2)});
    crafting->Craft(plank);
    Wait(DURATION * 1.5f);
    Step(2);
    // Both slots hold planks because the wood is taken before the product is added. Adding first
    // would leave room for just 2.
    EXPECT_EQ(Contents(Container(0)), "8:2 8:2");
    EXPECT_EQ(Contents(Container(1)), "- - - -") << "the product never goes into the other containers";
    EXPECT_THAT(Dropped(), ElementsAre(1, 2));
    EXPECT_THAT(notices.lines, IsEmpty());
    EXPECT_FALSE(crafting->IsCrafting());
}

TEST_F(CraftingTest, CancellingLeavesTheMaterialsAndAllowsTheNextCraftAtOnce) {
    MakePlayer();
    crafting->Craft(plank);
    Wait(DURATION / 2);
    crafting->CancelCrafting();
    EXPECT_FALSE(crafting->IsCrafting());
    EXPECT_FALSE(overlay->Enabled());
    EXPECT_EQ(Contents(Container(0)), "3:2 - - -");
    EXPECT_EQ(Contents(Container(1)), "7:1 - - -");

    // The new craft gets its own full wait. The single plank afterwards shows that the cancelled
    // wait did not finish as well.
    crafting->Craft(plank);
    EXPECT_TRUE(crafting->IsCrafting());
    Wait(DURATION * 1.5f);
    EXPECT_EQ(Contents(Container(0)), "8:1 - - -");
}

TEST_F(CraftingTest, MaterialsGoneDuringTheWaitEndTheCraftWithoutResult) {
    MakePlayer();
    crafting->Craft(plank);
    Wait(DURATION / 2);
    // The stone disappears after Craft has accepted the request, so only a second check at the end
    // of the wait can notice it. That check has to cover each line before taking any, or the wood
    // would be lost.
    inventory->RemoveItems(STONE, 1);
    Wait(DURATION);
    EXPECT_FALSE(crafting->IsCrafting());
    EXPECT_EQ(Contents(Container(0)), "3:2 - - -") << "nothing is taken when a line is short";
    EXPECT_THAT(notices.lines, IsEmpty());

    inventory->AddItems(STONE, 1);
    crafting->Craft(plank);
    EXPECT_TRUE(crafting->IsCrafting()) << "a new craft can start";
}

TEST_F(CraftingTest, APartDestroyedDuringTheWaitTakesAndGivesNothing) {
    MakePlayer();
    crafting->Craft(plank);
    engine::Object::Destroy(crafting);
    // Destruction is carried out during this step, and `crafting` must not be used after it. The
    // wait below runs past the original end, where a callback left behind would reach the
    // destroyed part.
    Step();
    EXPECT_FALSE(overlay->Enabled()) << "the wait went with the part";
    Wait(DURATION * 1.5f);
    EXPECT_EQ(Contents(Container(0)), "3:2 - - -");
    EXPECT_EQ(Contents(Container(1)), "7:1 - - -");
}

TEST_F(CraftingTest, WithoutAnOverlayCraftLogsOnceAndStaysIdle) {
    MakePlayer();
    SceneObject::Destroy(&overlay->GetSceneObject());
    Step();
    ASSERT_EQ(CustomActionManagerUI::Instance(), nullptr);
    // Cleared so that the count below covers just what Craft itself logs.
    log.Clear();
    crafting->Craft(plank);
    EXPECT_FALSE(crafting->IsCrafting());
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("Planks"));
    // Cancelling with no craft running has to be harmless.
    crafting->CancelCrafting();
    EXPECT_EQ(Contents(Container(0)), "3:2 - - -");
}

TEST_F(CraftingTest, AnOverlayThatCannotShowTheWaitEndsTheCraftAtOnce) {
    MakePlayer();
    // The overlay still exists but is inactive, so the wait cannot begin and would never report
    // its end. If the craft were not ended at once, the part would stay busy and refuse each later
    // request.
    overlay->GetSceneObject().SetActive(false);
    crafting->Craft(plank);
    EXPECT_FALSE(crafting->IsCrafting());
    overlay->GetSceneObject().SetActive(true);
    crafting->Craft(plank);
    EXPECT_TRUE(crafting->IsCrafting());
}

}  // namespace

/*
 * Checks when a drop takes effect and what stops it: a cancel, an emptied slot, or a container
 * destroyed during the wait. Tests perform the action on a slot or a loose item, step time on and
 * count the pickups through Dropped(). A second part runs the same action for a character that is
 * not itself a component, to show which object hosts the routine.
 */
#include <gmock/gmock.h>

#include "survival/ItemActions/DropAction.h"
#include "survival/Workstations/StorageStation.h"
#include "tests/survival/ItemActions/ItemActionFixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class DropActionTest : public ItemActionTest {
protected:
    void SetUp() override {
        action = engine::DataAsset::CreateInstance<DropAction>();
        MakePlayer();
    }
    std::unique_ptr<DropAction> action;
};

TEST_F(DropActionTest, ThroughPerformTheDelayCountsTwice) {
    ItemSlot& water = SlotOf(0, 1);
    engine::RoutineHandle routine = action->Perform(water, *character, 1.0f);
    ASSERT_TRUE(routine);
    // The item is still there after 0.6 s and gone by 0.8 s, which brackets the doubled delay.
    Step(6, 0.1f);
    EXPECT_TRUE(water.HasItem());
    Step(2, 0.1f);
    EXPECT_FALSE(water.HasItem());
    Step();
    EXPECT_THAT(Dropped(), ElementsAre(1));
}

TEST_F(DropActionTest, AnEmptySlotGivesNoRoutine) {
    EXPECT_FALSE(action->Perform(SlotOf(0, 5), *character, 1.0f));
    // The item form refuses a null item in the same way, with an empty handle.
    EXPECT_FALSE(action->Perform(std::shared_ptr<IItem>(), *character, 1.0f));
}

TEST_F(DropActionTest, CancelledOrEmptiedDuringTheWaitDropsNothing) {
    ItemSlot& beans = SlotOf(0, 0);
    engine::RoutineHandle routine = action->Perform(beans, *character, 1.0f);
    Step(2, 0.1f);
    ItemAction::CancelAction(routine, *character);
    Step(10, 0.1f);
    EXPECT_TRUE(beans.HasItem());

    ItemSlot& water = SlotOf(0, 1);
    action->Perform(water, *character, 1.0f);
    Step(2, 0.1f);
    // Taken out but kept alive, so the drop is prevented by the slot being empty and not by the
    // item having been destroyed.
    std::shared_ptr<IItem> taken = water.Item();
    water.SetItem(nullptr);
    Step(10, 0.1f);
    EXPECT_THAT(Dropped(), IsEmpty());
}

TEST_F(DropActionTest, ASlotWhoseContainerIsFreedDuringTheWaitDropsNothing) {
    auto* box = engine::SceneObject::Create("Box")->AddComponent<StorageStation>();
    box->SetStorageSpots(2);
    box->SetInitialItems({Give(WATER, 1)});
    Step();
    // The slot belongs to the box, not to the player. Once the box is destroyed the routine must
    // notice that its slot is gone and end without touching it.
    engine::RoutineHandle routine = action->Perform((*box->GetContainers()[0])[0], *character, 1.0f);
    ASSERT_TRUE(routine);
    engine::SceneObject::DestroyImmediate(&box->GetSceneObject());
    Step(10, 0.1f);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_THAT(Dropped(), IsEmpty());
}

TEST_F(DropActionTest, TheItemFormDropsTheGivenItem) {
    // This wood lies in no slot or container; its stack of 3 becomes a single pickup.
    action->Perform(Make(WOOD, 3), *character, 1.0f);
    Step(8, 0.1f);
    EXPECT_THAT(Dropped(), ElementsAre(3));
}

}  // namespace

namespace {

// A character that is no scene component itself (a stand-in voice for the real one): actions run on
// the global routine host for it.
class DetachedCharacter final : public ICharacter {
public:
    // Holds the body by reference, so the character must outlive this object. FindCC is the one
    // call that is not passed on: it finds no component.
    explicit DetachedCharacter(Character& body) : _body(body) {}
    engine::Behaviour& AsBehaviour() override { return _body; }
    const engine::Behaviour& AsBehaviour() const override { return _body; }
    const std::string& Name() const override { return _body.Name(); }
    std::string SourceName() const override { return _body.SourceName(); }
    IAudioPlayer& AudioPlayer() const override { return _body.AudioPlayer(); }
    IHealthManager* HealthManager() const override { return _body.HealthManager(); }
    IInventory* Inventory() const override { return _body.Inventory(); }
    engine::Transform& GetTransformOfBodyPoint(BodyPoint point) const override {
        return _body.GetTransformOfBodyPoint(point);
    }

protected:
    ICharacterComponent* FindCC(std::type_index) const override { return nullptr; }

private:
    Character& _body;
};

TEST_F(DropActionTest, ACharacterThatIsNoComponentRunsOnTheGlobalHost) {
    DetachedCharacter detached(*character);
    engine::RoutineHandle routine = action->Perform(SlotOf(0, 1), detached, 1.0f);
    ASSERT_TRUE(routine);
    // The character's object may go inactive (which ends its own routines): this one is not its own.
    character->GetSceneObject().SetActive(false);
    // The wait completes although the character's object is inactive, so the routine cannot be
    // running on it.
    Step(8, 0.1f);
    EXPECT_FALSE(SlotOf(0, 1).HasItem());
    character->GetSceneObject().SetActive(true);
    Step();
    EXPECT_THAT(Dropped(), ElementsAre(1));

    routine = action->Perform(SlotOf(0, 0), detached, 1.0f);
    Step(2, 0.1f);
    // Cancelling takes the same detached character, so the routine has to be found on the global
    // host again. Stopped after 0.2 s, it leaves the beans in their slot.
    ItemAction::CancelAction(routine, detached);
    EXPECT_FALSE(routine.IsRunning());
    Step(10, 0.1f);
    EXPECT_TRUE(SlotOf(0, 0).HasItem());
}

}  // namespace

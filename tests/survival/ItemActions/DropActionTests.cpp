#include <gmock/gmock.h>

#include "survival/ItemActions/DropAction.h"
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
    Step(6, 0.1f);
    EXPECT_TRUE(water.HasItem());
    Step(2, 0.1f);
    EXPECT_FALSE(water.HasItem());
    Step();
    EXPECT_THAT(Dropped(), ElementsAre(1));
}

TEST_F(DropActionTest, AnEmptySlotGivesNoRoutine) {
    EXPECT_FALSE(action->Perform(SlotOf(0, 5), *character, 1.0f));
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
    std::shared_ptr<IItem> taken = water.Item();
    water.SetItem(nullptr);
    Step(10, 0.1f);
    EXPECT_THAT(Dropped(), IsEmpty());
}

TEST_F(DropActionTest, TheItemFormDropsTheGivenItem) {
    action->Perform(Make(WOOD, 3), *character, 1.0f);
    Step(8, 0.1f);
    EXPECT_THAT(Dropped(), ElementsAre(3));
}

}  // namespace

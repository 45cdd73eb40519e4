/*
 * Checks how consuming an item turns its vitals ranges into calls on the character's health and
 * hunger, and how the stack shrinks with it. Each test sets ranges on the `vitals` data that the
 * beans definition refers to, performs the action on a backpack slot and reads the totals kept by
 * two fake components on the player's object. Steps choose a moment before or after the 0.5 s
 * wait; with a duration of zero the action finishes inside Perform.
 */
#include <gmock/gmock.h>

#include "engine/Core/Behaviour.h"
#include "survival/Inventory/VitalsData.h"
#include "survival/ItemActions/ConsumeAction.h"
#include "survival/Vitals/IHungerManagerCC.h"
#include "tests/survival/ItemActions/ItemActionFixture.h"

namespace {

// Records what reaches health and hunger; no thirst part, so thirst changes go nowhere.
class FakeHealth final : public engine::Behaviour, public IHealthManager {
public:
    float Health() const override { return 50.0f; }
    float PrevHealth() const override { return 50.0f; }
    float MaxHealth() const override { return 100.0f; }
    void SetMaxHealth(float) override {}
    float RestoreHealth(float value) override {
        restored += value;
        return value;
    }
    float ReceiveDamage(float damage) override {
        damaged += damage;
        return -damage;
    }
    // Forwards to the plain overload so damage lands in the same total whichever form the action
    // calls.
    float ReceiveDamage(float damage, const DamageArgs&) override { return ReceiveDamage(damage); }
    float restored = 0, damaged = 0;
};
class FakeHunger final : public engine::Behaviour, public IHungerManagerCC {
public:
    engine::Behaviour& AsBehaviour() override { return *this; }
    const engine::Behaviour& AsBehaviour() const override { return *this; }
    float Hunger() const override { return hunger; }
    // Counting calls apart from the value lets a test tell "not called" from "called with an
    // unchanged value".
    void SetHunger(float value) override {
        hunger = value;
        ++sets;
    }
    float MaxHunger() const override { return 1000.0f; }
    void SetMaxHunger(float) override {}
    float hunger = 0;
    int sets = 0;
};

class ConsumeActionTest : public ItemActionTest {
protected:
    void SetUp() override {
        vitals = engine::DataAsset::CreateInstance<VitalsData>();
        // Beans alone get vitals here. The definition refers to the object the fixture owns, so
        // ranges a test sets later still reach the action.
        DataDefinition<ItemDefinition>::GetWithId(BEANS)->SetData({engine::Ref<ItemData>(vitals.get())});
        action = engine::DataAsset::CreateInstance<ConsumeAction>();
        action->SetDuration(0.5f);
        inventory = Player(StandardStartup(), [this](Inventory& inv) {
            health = inv.GetSceneObject().AddComponent<FakeHealth>();
            hunger = inv.GetSceneObject().AddComponent<FakeHunger>();
        });
    }
    std::unique_ptr<VitalsData> vitals;
    std::unique_ptr<ConsumeAction> action;
    FakeHealth* health = nullptr;
    FakeHunger* hunger = nullptr;
};

TEST_F(ConsumeActionTest, OneDrawOfEachRangeReachesTheVitalsAfterTheWait) {
    vitals->SetHungerChange({10, 20});
    vitals->SetHealthChange({-5, -5});
    ItemSlot& beans = SlotOf(0, 0);
    ASSERT_TRUE(action->Perform(beans, *character, 1.0f));
    // Four steps reach 0.4 s, short of the 0.5 s wait; the two after them reach 0.6 s.
    Step(4, 0.1f);
    EXPECT_EQ(hunger->sets, 0);
    Step(2, 0.1f);
    EXPECT_EQ(hunger->sets, 1);
    // The fake starts at 0, so its value is the drawn change itself. The fixed health range of -5
    // arrives as 5 points of damage, not as a negative restore.
    EXPECT_GE(hunger->hunger, 10.0f);
    EXPECT_LE(hunger->hunger, 20.0f);
    EXPECT_FLOAT_EQ(health->damaged, 5.0f);
    EXPECT_FLOAT_EQ(health->restored, 0.0f);
    EXPECT_EQ(beans.Item()->StackCount(), 1);
}

TEST_F(ConsumeActionTest, ZeroRangesTouchNoVital) {
    vitals->SetHealthChange({0, 0});
    action->SetDuration(0.0f);
    action->Perform(SlotOf(0, 0), *character, 1.0f);
    // No hunger change means no SetHunger call at all, yet one of the two beans is still used up.
    EXPECT_EQ(hunger->sets, 0);
    EXPECT_EQ(health->damaged + health->restored, 0.0f);
    EXPECT_EQ(SlotOf(0, 0).Item()->StackCount(), 1);
}

TEST_F(ConsumeActionTest, TheLastOfAStackLeavesTheSlotAndTheInventory) {
    vitals->SetHealthChange({3, 3});
    ItemSlot& beans = SlotOf(0, 0);
    // Held here so the pointer given to ContainsItem stays valid after the slot lets the item go.
    std::shared_ptr<IItem> item = beans.Item();
    item->SetStackCount(1);
    action->SetDuration(0.0f);
    action->Perform(beans, *character, 1.0f);
    EXPECT_FALSE(beans.HasItem());
    EXPECT_FALSE(inventory->ContainsItem(item.get()));
    EXPECT_FLOAT_EQ(health->restored, 3.0f);
}

TEST_F(ConsumeActionTest, OnlyItemsWithVitalsAndCancellingLeavesThemUntouched) {
    // The second slot holds water, whose definition was given no vitals data.
    EXPECT_FALSE(action->Perform(SlotOf(0, 1), *character, 1.0f));
    vitals->SetHungerChange({10, 10});
    engine::RoutineHandle routine = action->Perform(SlotOf(0, 0), *character, 1.0f);
    Step(2, 0.1f);
    ItemAction::CancelAction(routine, *character);
    Step(10, 0.1f);
    EXPECT_EQ(hunger->sets, 0);
    EXPECT_EQ(SlotOf(0, 0).Item()->StackCount(), 2);
}

}  // namespace

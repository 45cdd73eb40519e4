/*
 * Runs two engine runtimes one after the other in a single test and checks that the second starts
 * with no player, clock or listener of the first. The first half subscribes to the player, damage,
 * clock, message and selection services, then destroys the runtime and zeroes the counters. The
 * second half uses the same services again, so a counter that moves means a subscription outlived
 * its runtime.
 */
#include <gtest/gtest.h>

#include "character/Character/Player.h"
#include "character/Damage/DamageTracker.h"
#include "foundation/Messages/IMessageListener.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemRarityLevel.h"
#include "survival/Vessik/World/TimeManager.h"
#include "survival/Vessik/World/World.h"
#include "survival/Wieldables/IWieldableInventory.h"
#include "tests/survival/ItemFixture.h"

using engine::SceneObject;

namespace {

struct Target : SceneBehaviour, IDamageReceiver {
    ICharacter* Character() const override { return nullptr; }
    DamageResult ReceiveDamage(float) override { return DamageResult::Normal; }
    DamageResult ReceiveDamage(float, const DamageArgs&) override { return DamageResult::Normal; }
};

struct Listener final : IMessageListener {
    void OnMessageReceived(ICharacter*, const MessageArgs&) override { ++heard; }
    int heard = 0;
};

Player* MakePlayer() {
    SceneObject* root = SceneObject::Create("Player");
    return root->AddComponent<Player>();
}

}  // namespace

class FreshRuntime : public ItemFixture {};

TEST_F(FreshRuntime, SeesNoneOfTheStateOfTheRuntimeBeforeIt) {
    // The first runtime fills every service.
    Player* first = MakePlayer();
    ASSERT_EQ(Player::LocalPlayer(), first);
    int oldPlayerChanges = 0;
    Player::LocalPlayerChanged().Add([&] { ++oldPlayerChanges; });
    int oldHits = 0;
    DamageTracker::AddListener(first, [&](IDamageReceiver&, DamageResult, float, const DamageArgs&) { ++oldHits; });
    int oldClockChanges = 0;
    World::Instance().TimeManagerChanged.Add([&](ITimeManager*, ITimeManager*) { ++oldClockChanges; });
    auto* clock = SceneObject::Create("Clock")->AddComponent<TimeManager>();
    ASSERT_EQ(&World::Time(), clock);
    Listener oldBus;
    World::Message().AddListener(&oldBus);
    int oldSelections = 0;
    NullWieldableInventory::Instance().SelectedIndexChanged.Add([&](int) { ++oldSelections; });
    // Held through a Ref so the test can ask, once the runtime is gone, whether the object went
    // with it; a raw pointer would just dangle.
    const engine::Ref<ItemRarityLevel> oldCommon(ItemRarityLevel::CommonRarity());
    const Item stone(Kind(7, "Stone", 2, 4), 1);
    ASSERT_EQ(stone.Definition()->Rarity(), oldCommon.Get());
    Step();

    // Destroyed before the next one is built: assigning the new runtime straight over the old
    // would construct it while the old one still lived.
    runtime.reset();
    // The first clock stepped down as its runtime went; nothing of the first is heard from here on.
    oldPlayerChanges = oldHits = oldClockChanges = oldSelections = 0;
    runtime = std::make_unique<engine::Runtime>();
    EXPECT_EQ(Player::LocalPlayer(), nullptr);
    EXPECT_FALSE(oldCommon);

    Player* second = MakePlayer();
    EXPECT_EQ(Player::LocalPlayer(), second);
    Target* target = SceneObject::Create("Target")->AddComponent<Target>();
    DamageTracker::RegisterDamage(*target, DamageResult::Normal, -1, DamageArgs(second));

    // No clock was made in this runtime, yet World::Time() still answers, reading day 0 and hour
    // 12.
    EXPECT_EQ(World::Time().Day(), 0);
    EXPECT_EQ(World::Time().Hour(), 12);
    World::SetTime(nullptr);
    World::Message().Dispatch(nullptr, MessageType::Info, "hello");
    NullWieldableInventory::Instance().SelectedIndexChanged.Raise(2);
    EXPECT_NE(ItemRarityLevel::CommonRarity(), nullptr);
    Step();

    // The counters and oldBus are locals still in scope, so a leftover subscription would show
    // here as a count instead of writing to a dead object.
    EXPECT_EQ(oldPlayerChanges, 0);
    EXPECT_EQ(oldHits, 0);
    EXPECT_EQ(oldClockChanges, 0);
    EXPECT_EQ(oldBus.heard, 0);
    EXPECT_EQ(oldSelections, 0);
}

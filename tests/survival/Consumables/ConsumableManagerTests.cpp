/*
 * Checks bushes that feed a player, vanish when eaten and return after some game hours. The
 * fixture makes a clock on which an hour is three frames, a player with hunger and thirst, and a
 * manager with bushes as child objects. Tests eat by interacting with a bush, move the clock with
 * Hours and then look at which bushes are shown and which respawns are pending. The manager should
 * listen to the clock just while something is hidden, and the later tests follow that subscription
 * through saving, loading and a change of clock.
 */
#include <gmock/gmock.h>

#include <set>

#include <nlohmann/json.hpp>

#include "engine/Content/Serialization.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Math/Random.h"
#include "survival/Consumables/ConsumableManager.h"
#include "survival/Interaction/SimpleInteractable.h"
#include "survival/Vessik/World/TimeManager.h"
#include "tests/survival/GameClock.h"
#include "survival/Vessik/World/World.h"
#include "survival/Vitals/HungerManager.h"
#include "survival/Vitals/ThirstManager.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/PointCharacter.h"

using engine::SceneObject;

namespace {

class ConsumableTest : public ContentFolderTest {
protected:
    // One frame is one physics step and a game hour passes in three of them.
    static constexpr float STEP = 0.02f;

    void SetUp() override {
        Write("Localization/Bushes.json", R"({"$type": "LocalizationTable", "_language": "English", "_terms": {
            "BlueberryKey": "Blueberries", "0Hunger1ThirstKey": "Hunger +{0}, thirst +{1}"}})");
        // The step length is fixed before the clock and player run, because the length of a game
        // hour is derived from it.
        engine::Time::SetFixedDeltaTime(STEP);
        clock = Clock("Clock", 0.7f);
        SceneObject* root = SceneObject::Create("Player");
        root->SetActive(false);
        player = root->AddComponent<testing_support::PointCharacter>();
        hunger = root->AddComponent<HungerManager>();
        thirst = root->AddComponent<ThirstManager>();
        root->SetActive(true);
        Step();
    }

    TimeManager* Clock(const std::string& name, float dayTime) {
        // A day lasts 24 * 3 * 0.02 = 1.44 seconds, so an hour is 0.06 seconds, or three steps.
        return testing_support::MakeGameClock(name, dayTime, 24.0f * 3.0f * STEP);
    }

    // A manager over `count` bushes.
    ConsumableManager* Bushes(int count, const std::function<void(ConsumableManager&)>& settings = {}) {
        // The bushes are created and the settings applied while the group is inactive, so the
        // manager finds both in place when it wakes. Tests then address bushes by their index in
        // Consumables().
        SceneObject* group = SceneObject::Create("Bushes");
        group->SetActive(false);
        auto* manager = group->AddComponent<ConsumableManager>();
        for (int i = 0; i < count; ++i)
            SceneObject::Create("Bush" + std::to_string(i), &group->GetTransform())->AddComponent<SimpleInteractable>();
        if (settings) settings(*manager);
        group->SetActive(true);
        Step();
        return manager;
    }
    void Eat(ConsumableManager& manager, int bush) { manager.Consumables()[static_cast<size_t>(bush)]->OnInteract(*player); }
    static bool Shown(const ConsumableManager& manager, int bush) {
        return manager.Consumables()[static_cast<size_t>(bush)]->GetSceneObject().ActiveSelf();
    }
    void Hours(int hours) { Step(hours * 3, STEP); }

    TimeManager* clock = nullptr;
    testing_support::PointCharacter* player = nullptr;
    HungerManager* hunger = nullptr;
    ThirstManager* thirst = nullptr;
};

TEST_F(ConsumableTest, EachBushIsTitledAndDescribedWithWhatOneUseRestores) {
    ConsumableManager* bushes = Bushes(2);
    EXPECT_EQ(bushes->Title(), "Blueberries");
    EXPECT_EQ(bushes->Description(), "Hunger +15-20, thirst +5-10");
    EXPECT_EQ(bushes->Consumables()[1]->Title(), "Blueberries");
    EXPECT_EQ(bushes->Consumables()[1]->Description(), "Hunger +15-20, thirst +5-10");
    // The description is already translated and has its numbers filled in, so a bush must not look
    // it up as a key again.
    EXPECT_FALSE(bushes->Consumables()[1]->TranslateDescription());

    ConsumableManager* plain = Bushes(1, [](ConsumableManager& m) {
        m.SetConsumableName("Nettle");
        // A range with equal ends is written as one number: {4, 4} gives "+4", while {0, 2} gives
        // "+0-2".
        m.SetRestore({4, 4}, {0, 2});
    });
    EXPECT_EQ(plain->Title(), "Nettle");
    EXPECT_EQ(plain->Description(), "Hunger +4, thirst +0-2");
}

TEST_F(ConsumableTest, AUseRestoresWithinTheRangesEvenWhenFull) {
    ConsumableManager* bushes = Bushes(1);
    std::set<int> hungerSeen, thirstSeen;
    for (int i = 0; i < 200; ++i) {
        // Both values go back to zero each round, so the reading afterwards is exactly one draw.
        // With six equally likely values, the chance of missing a given one in 200 rounds is
        // (5/6)^200, about 1.5e-16, so the sets can be compared exactly, both ends included.
        hunger->SetHunger(0.0f);
        thirst->SetThirst(0.0f);
        ASSERT_TRUE(bushes->TryConsume(*player));
        hungerSeen.insert(static_cast<int>(hunger->Hunger()));
        thirstSeen.insert(static_cast<int>(thirst->Thirst()));
    }
    EXPECT_EQ(hungerSeen, (std::set<int>{15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(thirstSeen, (std::set<int>{5, 6, 7, 8, 9, 10}));

    // Full up, the player still eats and the bush is taken.
    hunger->SetHunger(100.0f);
    Eat(*bushes, 0);
    EXPECT_FLOAT_EQ(hunger->Hunger(), 100.0f);
    EXPECT_FALSE(Shown(*bushes, 0));

    // Nobody to feed: nothing happens.
    SceneObject* statue = SceneObject::Create("Statue");
    // The statue is a character without hunger or thirst parts, so the use is refused and the bush
    // must stay.
    auto* stone = statue->AddComponent<testing_support::PointCharacter>();
    Step();
    ConsumableManager* more = Bushes(1);
    more->Consumables()[0]->OnInteract(*stone);
    EXPECT_TRUE(Shown(*more, 0));
}

TEST_F(ConsumableTest, BushesComeBackAfterTheirHoursAndMidnightCountsAsAnyHour) {
    ConsumableManager* bushes = Bushes(3, [](ConsumableManager& m) { m.SetRespawnHours({16, 24}); });
    for (int i = 0; i < 3; ++i) Eat(*bushes, i);
    ASSERT_EQ(bushes->Respawns().size(), 3u);
    EXPECT_TRUE(bushes->ListensToTheClock());
    int earliest = 1000, latest = 0;
    for (const auto& entry : bushes->Respawns()) {
        // RespawnHour is on the same running count as TotalHours and does not wrap at midnight, so
        // the difference is the plain number of hours to wait.
        const int hours = entry.RespawnHour - clock->TotalHours();
        EXPECT_GE(hours, 16);
        EXPECT_LE(hours, 24);
        earliest = std::min(earliest, hours);
        latest = std::max(latest, hours);
    }
    // The clock starts at 16:48, so every bush's hours run through midnight.
    Hours(earliest - 1);
    EXPECT_FALSE(Shown(*bushes, 0) && Shown(*bushes, 1) && Shown(*bushes, 2));
    // Together the two waits come to latest + 1 hours. With an earliest of 17 and a latest of 23,
    // that is 16 and then 8 hours, 24 in total, one past the last bush.
    Hours(latest - earliest + 2);
    EXPECT_TRUE(Shown(*bushes, 0) && Shown(*bushes, 1) && Shown(*bushes, 2));
    EXPECT_TRUE(bushes->Respawns().empty());
    EXPECT_FALSE(bushes->ListensToTheClock());
}

TEST_F(ConsumableTest, SavedHiddenBushesLoadByIndexAndALiveLoadShowsWhatItHid) {
    ConsumableManager* bushes = Bushes(4, [](ConsumableManager& m) { m.SetRespawnHours({10, 10}); });
    // With nothing hidden there is nothing to save, and the result is null.
    EXPECT_EQ(bushes->SaveMembers(), nullptr);
    Eat(*bushes, 1);
    Eat(*bushes, 3);
    Hours(4);
    std::unique_ptr<engine::SaveRecord> saved = bushes->SaveMembers();
    ASSERT_NE(saved, nullptr);

    // Into the live scene, where another bush was eaten meanwhile.
    Eat(*bushes, 0);
    auto& record = dynamic_cast<ConsumableManager::SaveData&>(*saved);
    // One index lies past the end and one below zero. Both must be dropped on loading, which
    // leaves the two real entries counted below.
    record.Respawns.push_back({7, 3});   // no such bush
    record.Respawns.push_back({-1, 3});
    bushes->LoadMembers(*saved);
    EXPECT_TRUE(log.Contains("saved consumable 7 is not among its 4"));
    EXPECT_TRUE(Shown(*bushes, 0));
    EXPECT_FALSE(Shown(*bushes, 1));
    EXPECT_FALSE(Shown(*bushes, 3));
    ASSERT_EQ(bushes->Respawns().size(), 2u);

    // One subscription: the two come back once, after the remaining 6 hours counted from the load.
    Hours(5);
    // Five hours is one short of the remaining six, and the two further hours go one past it.
    EXPECT_FALSE(Shown(*bushes, 1));
    Hours(2);
    EXPECT_TRUE(Shown(*bushes, 1) && Shown(*bushes, 3));
    EXPECT_FALSE(bushes->ListensToTheClock());

    // And into a fresh manager.
    ConsumableManager* fresh = Bushes(4);
    // The same record, bad entries included, is loaded a second time, so the first load must have
    // left it usable.
    fresh->LoadMembers(*saved);
    EXPECT_FALSE(Shown(*fresh, 1));
    EXPECT_FALSE(Shown(*fresh, 3));
    EXPECT_TRUE(Shown(*fresh, 0));
}

TEST_F(ConsumableTest, TheHourListenerLeavesTheClockItJoined) {
    ConsumableManager* bushes = Bushes(1, [](ConsumableManager& m) { m.SetRespawnHours({1, 1}); });
    Eat(*bushes, 0);
    // The bush was eaten under this clock, so the manager is still subscribed to it when the other
    // clock takes over.
    clock->SetEnabled(false);
    Clock("Other", 0.5f);
    Step();
    // The old clock still counts for what it hid, and its last hour lets go of it.
    clock->HourChanged.Raise(clock->TotalHours() + 1, 1);
    EXPECT_TRUE(Shown(*bushes, 0));
    EXPECT_FALSE(bushes->ListensToTheClock());
    Eat(*bushes, 0);
    // This hour is well past the bush's due time. A manager still subscribed to the old clock
    // would bring the bush back here.
    clock->HourChanged.Raise(clock->TotalHours() + 5, 1);
    EXPECT_FALSE(Shown(*bushes, 0));  // the new clock is the one it listens to now
}

}  // namespace

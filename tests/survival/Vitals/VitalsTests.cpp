/*
 * Checks how hunger, thirst and energy fall, rise, hurt and heal, and how they depend on the
 * character's motion, sleep and health. The fixture assembles a player and runs one step so that
 * its components are started. Rules shared by the three stats go through a table of accessors,
 * while the rest use the components directly. Tests either run whole frames, in which every stat
 * advances, or call Tick on one stat to give it an exact time alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "character/Damage/HealthManager.h"
#include "character/Movement/CharacterControllerMotor.h"
#include "engine/Core/Time.h"
#include "engine/Physics/CharacterController.h"
#include "survival/Sleep/CharacterSleepController.h"
#include "survival/Vitals/EnergyManager.h"
#include "survival/Vitals/HungerManager.h"
#include "survival/Vitals/ThirstManager.h"
#include "tests/character/MovementRig.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

// One of the three stats, reached the way every caller reaches it.
struct Stat {
    const char* name;
    std::function<float(ICharacter&)> get;
    std::function<void(ICharacter&, float)> set;
    std::function<float(ICharacter&)> max;
    std::function<void(ICharacter&, float)> setMax;
};

// Each entry looks its component up on the character it is given at every call and stores none, so
// one table serves every test.
const std::vector<Stat> STATS = {
    {"hunger", [](ICharacter& c) { return c.GetCC<IHungerManagerCC>()->Hunger(); },
     [](ICharacter& c, float v) { c.GetCC<IHungerManagerCC>()->SetHunger(v); },
     [](ICharacter& c) { return c.GetCC<IHungerManagerCC>()->MaxHunger(); },
     [](ICharacter& c, float v) { c.GetCC<IHungerManagerCC>()->SetMaxHunger(v); }},
    {"thirst", [](ICharacter& c) { return c.GetCC<IThirstManagerCC>()->Thirst(); },
     [](ICharacter& c, float v) { c.GetCC<IThirstManagerCC>()->SetThirst(v); },
     [](ICharacter& c) { return c.GetCC<IThirstManagerCC>()->MaxThirst(); },
     [](ICharacter& c, float v) { c.GetCC<IThirstManagerCC>()->SetMaxThirst(v); }},
    {"energy", [](ICharacter& c) { return c.GetCC<IEnergyManagerCC>()->Energy(); },
     [](ICharacter& c, float v) { c.GetCC<IEnergyManagerCC>()->SetEnergy(v); },
     [](ICharacter& c) { return c.GetCC<IEnergyManagerCC>()->MaxEnergy(); },
     [](ICharacter& c, float v) { c.GetCC<IEnergyManagerCC>()->SetMaxEnergy(v); }},
};

}  // namespace

// A player with the movement rig (a stub motor, so the speed never counts), health, a sleep
// controller and the three stats, started; one fixed step per frame.
class Vitals : public testing_support::EngineTest {
protected:
    static constexpr float STEP = 0.02f;

    // Health and the sleep controller are added along with the stats before the rig is activated,
    // and the step after that starts them all together. If the lookup of the character fails, the
    // fatal assertion keeps the test body from running on a null pointer.
    void SetUp() override {
        engine::Time::SetFixedDeltaTime(STEP);
        rig.Build();
        health = rig.root->AddComponent<HealthManager>();
        sleep = rig.root->AddComponent<CharacterSleepController>();
        hunger = rig.root->AddComponent<HungerManager>();
        thirst = rig.root->AddComponent<ThirstManager>();
        energy = rig.root->AddComponent<EnergyManager>();
        rig.Activate();
        Step();
        character = rig.root->GetComponent<ICharacter>();
        ASSERT_NE(character, nullptr);
    }
    // Adding 0.5 rounds to the nearest whole step; without it, a quotient a hair below 50 would be
    // cut to 49 frames.
    void Seconds(float seconds) { Step(static_cast<int>(seconds / STEP + 0.5f), STEP); }
    // Every stat to `value` and their damage timers to 0, which the start left them at anyway.
    void SetAll(float value) {
        for (const Stat& stat : STATS) stat.set(*character, value);
    }

    movement_testing::MovementRig rig;
    HealthManager* health = nullptr;
    CharacterSleepController* sleep = nullptr;
    HungerManager* hunger = nullptr;
    ThirstManager* thirst = nullptr;
    EnergyManager* energy = nullptr;
    ICharacter* character = nullptr;
};

TEST_F(Vitals, SettersClampToTheRangeAndAMaximumNeverGoesBelowZero) {
    for (const Stat& stat : STATS) {
        SCOPED_TRACE(stat.name);
        stat.set(*character, 150);
        EXPECT_FLOAT_EQ(stat.get(*character), 100);
        stat.set(*character, -3);
        EXPECT_FLOAT_EQ(stat.get(*character), 0);
        // 80 is valid now but above the next maximum, so lowering the maximum to 50 has to pull
        // the value down with it. The negative maximum then does the same at 0.
        stat.set(*character, 80);
        stat.setMax(*character, 50);
        EXPECT_FLOAT_EQ(stat.max(*character), 50);
        EXPECT_FLOAT_EQ(stat.get(*character), 50);
        stat.setMax(*character, -10);
        EXPECT_FLOAT_EQ(stat.max(*character), 0);
        EXPECT_FLOAT_EQ(stat.get(*character), 0);
    }
}

TEST_F(Vitals, AtRestEachStatLosesItsSpeedPerSecondAndALookAlikeMotorIsNotTheCharacters) {
    rig.motor->velocity = Vector3(5, 0, 0);  // a stub, so its speed does not count
    Seconds(1);
    // One step takes 0.05 * 0.02 = 0.001, ten times the tolerance, so the step that started the
    // fixture must not have cost anything.
    for (const Stat& stat : STATS) EXPECT_NEAR(stat.get(*character), 100 - 0.05f, 1e-4f) << stat.name;
}

TEST_F(Vitals, NapAndSleepScaleTheStepAndRaiseEnergy) {
    struct Case {
        bool nap, sleeping;
        // Changes over one second at the base speed of 0.05: a nap makes hunger and thirst fall 3
        // times as fast and sleep 9 times, while energy rises at 15 and 45 times that speed.
        float hungerLoss, energyGain;
    };
    // The nap is tested first, so it wins over sleep.
    for (const Case& c : {Case{true, false, 0.15f, 0.75f}, Case{false, true, 0.45f, 2.25f},
                          Case{true, true, 0.15f, 0.75f}}) {
        SCOPED_TRACE(testing::Message() << "nap " << c.nap << " sleeping " << c.sleeping);
        // Starting from the middle leaves room both ways, so no stat meets the clamp at 0 or at
        // its maximum. It also undoes the changes of the case before.
        SetAll(50);
        sleep->takingNap = c.nap;
        sleep->sleeping = c.sleeping;
        Seconds(1);
        EXPECT_NEAR(hunger->Hunger(), 50 - c.hungerLoss, 1e-3f);
        EXPECT_NEAR(thirst->Thirst(), 50 - c.hungerLoss, 1e-3f);
        EXPECT_NEAR(energy->Energy(), 50 + c.energyGain, 1e-3f);
    }
}

TEST_F(Vitals, BelowTheThresholdTheStatHurtsAndSlowsEveryThreeSecondsOfScaledTime) {
    std::vector<DamageArgs> hits;
    std::vector<float> amounts;
    health->DamageReceived.Add([&](float amount, const DamageArgs& args) {
        amounts.push_back(amount);
        hits.push_back(args);
    });
    // With the damage of the other two switched off, any hit or slowdown seen below comes from
    // hunger.
    thirst->Settings()._damageThresholdType = ValueThresholdType::None;
    energy->Settings()._damageThresholdType = ValueThresholdType::None;

    // Long above the threshold: the timer has run on, so the first step below hurts at once.
    hunger->Tick(10.0f);
    hunger->SetHunger(4.9f);
    hunger->Tick(STEP);
    ASSERT_EQ(amounts.size(), 1u);
    EXPECT_FLOAT_EQ(amounts[0], 10);
    EXPECT_EQ(hits[0].DamageType, DamageType::Hit);
    EXPECT_FALSE(hits[0].Source);
    // Being below the threshold also halves the character's base speed modifier.
    EXPECT_FLOAT_EQ(rig.controller->SpeedModifier().BaseValue(), 0.5f);

    // The hit has restarted the timer, so 2.9 s are not enough. The next tick brings it to 3.02 s,
    // and the extra step keeps the result from hanging on how 2.9 + 0.1 rounds.
    hunger->Tick(2.9f);
    EXPECT_EQ(amounts.size(), 1u);
    hunger->Tick(0.1f + STEP);
    EXPECT_EQ(amounts.size(), 2u);
    EXPECT_FLOAT_EQ(health->Health(), 80);

    // At 0 a falling stat stays there and keeps hurting.
    hunger->SetHunger(0);
    // Each tick lasts one full interval and so gives one hit: three hits of 10 take health from 80
    // to 50.
    for (int i = 0; i < 3; ++i) hunger->Tick(3.0f);
    EXPECT_FLOAT_EQ(hunger->Hunger(), 0);
    EXPECT_EQ(amounts.size(), 5u);
    EXPECT_FLOAT_EQ(health->Health(), 50);
}

TEST_F(Vitals, AboveTheHealThresholdTheStatRestoresHealthPerScaledSecond) {
    health->ReceiveDamage(50);
    // Thirst and energy are put at 50, under their heal threshold, so that only the stat being
    // ticked restores health: 3 points for one second, from 50 to 53.
    thirst->SetThirst(50);
    energy->SetEnergy(50);
    hunger->Tick(1.0f);
    EXPECT_FLOAT_EQ(health->Health(), 53);
    // Sleeping runs energy's step backwards; it heals all the same.
    energy->SetEnergy(100);
    sleep->sleeping = true;
    // Sleep runs energy at 45 times the normal speed, so 1/45 s counts as one scaled second and
    // heals the same 3 points, from 53 to 56.
    energy->Tick(1.0f / 45);
    EXPECT_NEAR(health->Health(), 56, 1e-4f);
}

// All three stats sit above their heal threshold; health a little short of full.
TEST_F(Vitals, HealthIsRestoredOnlyUpToFullAndAtFullNothingIsAnnounced) {
    std::vector<float> restored;
    health->HealthRestored.Add([&](float amount) { restored.push_back(amount); });
    // At full health, two seconds of healing must raise no event at all, not even one with an
    // amount of 0.
    Seconds(2);
    EXPECT_TRUE(restored.empty());

    health->ReceiveDamage(0.1f);
    Seconds(2);
    ASSERT_FALSE(restored.empty());
    // A stat heals up to 3 * 0.02 = 0.06 a step, so the first gives 0.06 and the second the
    // missing 0.04. The third event is allowed for a remainder left by rounding.
    EXPECT_LE(restored.size(), 3u);
    float sum = 0;
    for (float amount : restored) sum += amount;
    EXPECT_NEAR(sum, 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(health->Health(), 100);
}

TEST_F(Vitals, TheDeadChangeNothingAndRespawnRefillsEveryStat) {
    SetAll(40);
    // A maximum of 0 leaves no health, which makes the character dead without a hit. Alive, each
    // stat would lose 0.25 in the five seconds that follow.
    health->SetMaxHealth(0);
    Seconds(5);
    for (const Stat& stat : STATS) EXPECT_FLOAT_EQ(stat.get(*character), 40) << stat.name;

    // The maximum has to come back first, or there would be no room for the restored health.
    // Rising from 0 is the respawn, and it fills each stat to 100 although only 10 health is
    // given.
    health->SetMaxHealth(100);
    health->RestoreHealth(10);
    for (const Stat& stat : STATS) EXPECT_FLOAT_EQ(stat.get(*character), 100) << stat.name;
}

TEST_F(Vitals, SettingsReadFromAFileThatMakeNoSenseNeitherHurtNorInvert) {
    rig.Read(*hunger, nlohmann::json::parse(R"({"_settings": {"_depletionType": 7, "_damageThresholdType": 9,
        "_healThresholdType": 200}})"));
    // Half health leaves room to go either way, so both a hit and healing would show. Hunger at 2
    // is low enough to hurt under the default settings, and ten seconds are more than the damage
    // interval.
    health->ReceiveDamage(50);
    hunger->SetHunger(2);
    hunger->Tick(10.0f);
    EXPECT_NEAR(hunger->Hunger(), 1.5f, 1e-4f);  // an unknown direction falls, as by default
    EXPECT_FLOAT_EQ(health->Health(), 50);

    // The value lies above its maximum and the maximum below zero; after one step thirst must read
    // 0, where the setters would also have brought it.
    rig.Read(*thirst, nlohmann::json::parse(R"({"_thirst": 150, "_maxThirst": -5})"));
    thirst->Tick(STEP);
    EXPECT_FLOAT_EQ(thirst->Thirst(), 0);
}

// A capsule with the game's own motor, moving across at 5 units a second through empty space.
TEST_F(Vitals, RunningAtFiveLosesThreeAndAQuarterTimesAsMuch) {
    SceneObject* runner = SceneObject::Create("runner");
    runner->SetActive(false);
    runner->SetLayer(13);
    runner->AddComponent<movement_testing::RigCharacter>();
    runner->AddComponent<engine::CharacterController>();
    auto* motor = runner->AddComponent<CharacterControllerMotor>();
    runner->AddComponent<HealthManager>();
    auto* runnerHunger = runner->AddComponent<HungerManager>();
    runner->SetActive(true);
    // Gravity and ground snapping are switched off so that nothing is added to the returned
    // velocity and the speed stays at 5.
    motor->SetMotionInput([](const Vector3&, bool& applyGravity, bool& snapToGround) {
        applyGravity = snapToGround = false;
        return Vector3(5, 0, 0);
    });
    // Lets the components start and the motor reach its speed before the measurement, which is why
    // the loss is taken as a difference and not from 100.
    Seconds(0.1f);
    ASSERT_NEAR(glm::length(motor->Velocity()), 5, 1e-3f);
    const float before = runnerHunger->Hunger();
    Seconds(1);
    EXPECT_NEAR(before - runnerHunger->Hunger(), 0.05f * 3.25f, 1e-3f);
}

// Only the game's own sleep controller counts, not a class built on it.
TEST_F(Vitals, ASleepControllerOfAnotherClassLeavesTheStatsAwake) {
    // Adds nothing of its own, so only its type sets it apart from the real controller. If it
    // counted, the loss would be 0.45 a second and not 0.05.
    class OtherSleep : public CharacterSleepController {};
    SceneObject* other = SceneObject::Create("other");
    other->SetActive(false);
    other->AddComponent<movement_testing::RigCharacter>();
    other->AddComponent<HealthManager>();
    other->AddComponent<OtherSleep>()->sleeping = true;
    auto* otherHunger = other->AddComponent<HungerManager>();
    other->SetActive(true);
    Step(1, STEP);
    const float before = otherHunger->Hunger();
    Seconds(1);
    EXPECT_NEAR(before - otherHunger->Hunger(), 0.05f, 1e-4f);
}

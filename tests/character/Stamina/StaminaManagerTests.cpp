/*
 * Checks how stamina follows the movement states and how it acts back on them. The fixture builds
 * the rig, adds health and stamina while the object is still inactive, and lets the stub motor
 * take the states' motion as its velocity. Each test calls Start first; Run and Stop then steer
 * through the fake input, and Blocked reads from the run and jump states whether they are switched
 * off. Some tests let time pass, others write stamina directly and read the result in the same
 * frame.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "character/Damage/HealthManager.h"
#include "character/Stamina/StaminaManager.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Core/Time.h"
#include "tests/character/MovementRig.h"

using movement_testing::MovementRig;
using testing::ElementsAre;
using testing::IsEmpty;
using T = MovementStateType;

namespace {

// The movement rig with a health manager and stamina: running drains 0.2 a second, a jump costs 0.1
// on entering and 0.05 on landing, and every other state refills at the default 0.2.
class Stamina : public testing_support::EngineTest {
protected:
    void Start() {
        rig.Build({{"CharacterWalkState", {{"_forwardSpeed", 3.5}}},
                   {"CharacterRunState", {{"_forwardSpeed", 6}, {"_minRunSpeed", 3}}},
                   {"CharacterJumpState", {{"_jumpsCount", 1}}}});
        health = rig.root->AddComponent<HealthManager>();
        stamina = rig.root->AddComponent<StaminaManager>();
        // States are given by number: 3 is Run and 6 is Jump. At -0.2 a second a full 1.0 lasts 5
        // s.
        rig.Read(
            *stamina,
            {{"_staminaStates",
              {{{"StateType", 3}, {"EnterChange", 0}, {"ExitChange", 0}, {"ChangeRatePerSec", -0.2}},
               {{"StateType", 6}, {"EnterChange", -0.1}, {"ExitChange", -0.05}, {"ChangeRatePerSec", 0}}}}});
        stamina->SetBreathingHeavy(AudioData({engine::Ref<engine::AudioClip>(breath.get())}, 1.0f, 0.0f),
                                   6.5f);
        changes = 0;
        stamina->StaminaChanged.Add([this](float) { ++changes; });
        // Without this the motor's velocity would stay zero whatever the states ask for.
        rig.motor->drive = true;
        rig.Activate();
        Step();
    }
    void Run() {
        rig.input->raw = {0, 1};
        rig.input->run = true;
        // Other states may come first, so this waits up to 60 frames. The input stays held
        // afterwards, which keeps the run going while a test simulates.
        for (int i = 0; i < 60 && rig.controller->ActiveState() != T::Run; ++i) Step();
        ASSERT_EQ(rig.controller->ActiveState(), T::Run);
    }
    void Stop() {
        rig.input->raw = {0, 0};
        rig.input->run = false;
        Step(3);
    }
    // True when both are disabled; one of the two still enabled makes it false.
    bool Blocked() const { return !rig.run->Enabled() && !rig.jump->Enabled(); }

    std::unique_ptr<engine::AudioClip> breath = engine::AudioClip::Create("Breath", 1.0f);
    MovementRig rig;
    HealthManager* health = nullptr;
    StaminaManager* stamina = nullptr;
    int changes = 0;
};

TEST_F(Stamina, RunningDrainsItInFiveSecondsAndBlocksRunAndJumpUntilWellBack) {
    Start();
    EXPECT_FLOAT_EQ(stamina->Stamina(), 1.0f);
    Run();
    const float runStart = engine::Time::GameTime();
    Simulate(2.5f);
    EXPECT_NEAR(stamina->Stamina(), 0.5f, 0.03f);
    EXPECT_FALSE(Blocked());
    // Blocked just below 0.01, which also ends the run, and with it the drain.
    for (int i = 0; i < 300 && !Blocked(); ++i) Step();
    ASSERT_TRUE(Blocked());
    EXPECT_TRUE(stamina->IsMovementBlocked());
    const float spent = stamina->Stamina();
    EXPECT_LT(spent, StaminaManager::DISABLE_MOVEMENT_THRESHOLD);
    // From 1.0 to just under 0.01 at 0.2 a second takes 0.99 / 0.2 = 4.95 s.
    EXPECT_NEAR(engine::Time::GameTime() - runStart, 5.0f, 0.1f);
    // Run is still held on the input, yet the state must have changed one frame after the block.
    Step();
    EXPECT_NE(rig.controller->ActiveState(), T::Run);

    // Resting: nothing for the pause after the last loss, then 0.2 a second; still blocked at 0.15,
    // free just past 0.2.
    Stop();
    Simulate(1.2f);
    EXPECT_FLOAT_EQ(stamina->Stamina(), spent);
    // Some 2.1 s and a few frames after the last loss, 0.15 has come back, which is 0.75 s of
    // refilling; the rest was the pause.
    Simulate(0.9f);
    EXPECT_NEAR(stamina->Stamina(), spent + 0.15f, 0.02f);
    EXPECT_TRUE(Blocked());
    // Another 0.3 s adds 0.06, from about 0.16 to about 0.22.
    Simulate(0.3f);
    EXPECT_GT(stamina->Stamina(), StaminaManager::ENABLE_MOVEMENT_THRESHOLD);
    EXPECT_FALSE(Blocked());
}

TEST_F(Stamina, EnterAndExitChangesAndStatesWithoutARule) {
    Start();
    EXPECT_EQ(stamina->GetStateOfType(T::Walk).ChangeRatePerSec, 0.2f);
    EXPECT_EQ(&stamina->GetStateOfType(T::Crouch), &StaminaManager::s_DefaultState);
    // Switched off and on again, it still hears each state once.
    stamina->SetEnabled(false);
    stamina->SetEnabled(true);
    // A second subscription left by the off and on would charge the jump twice and give 0.8.
    ASSERT_TRUE(rig.controller->TrySetState(T::Jump));
    EXPECT_NEAR(stamina->Stamina(), 0.9f, 1e-5f);
    ASSERT_TRUE(rig.controller->TrySetState(T::Idle));
    EXPECT_NEAR(stamina->Stamina(), 0.85f, 1e-5f);

    // Walking has no rule: the default refill, after the pause.
    rig.input->raw = {0, 1};
    Simulate(1.0f);
    EXPECT_EQ(rig.controller->ActiveState(), T::Walk);
    EXPECT_NEAR(stamina->Stamina(), 0.85f, 1e-5f);
    // That makes 1.75 s since the landing cost, of which about 0.4 s refilled 0.08.
    Simulate(0.75f);
    EXPECT_NEAR(stamina->Stamina(), 0.93f, 0.02f);
}

TEST_F(Stamina, WritesAreClampedAndRaiseOneChangeEach) {
    Start();
    changes = 0;
    stamina->SetStamina(0.5f);
    stamina->SetStamina(0.5f);
    EXPECT_EQ(changes, 1);
    stamina->SetStamina(std::numeric_limits<float>::quiet_NaN());
    stamina->SetStamina(7.0f);
    EXPECT_FLOAT_EQ(stamina->Stamina(), 1.0f);
    stamina->SetMaxStamina(0.25f);
    EXPECT_FLOAT_EQ(stamina->Stamina(), 0.25f);
    stamina->SetMaxStamina(-3.0f);
    EXPECT_FLOAT_EQ(stamina->MaxStamina(), 0.0f);
    EXPECT_FLOAT_EQ(stamina->Stamina(), 0.0f);
    // One for 0.5, one for the NaN and the 7 together, and one for each lowered maximum that
    // pulled stamina down with it.
    EXPECT_EQ(changes, 4);
}

TEST_F(Stamina, HeavyBreathingStartsAtMostOncePerItsDurationAndOnlyWhenNearlySpent) {
    Start();
    stamina->SetStamina(0.06f);
    EXPECT_THAT(rig.audio->lines, IsEmpty());
    stamina->SetStamina(0.04f);
    stamina->SetStamina(0.02f);
    EXPECT_THAT(rig.audio->lines, ElementsAre("StartLoop(0,6.5)"));
    // The recorder always answers that no loop is playing, so the gap between starts has to come
    // from the manager's own timing. At 6.0 s the 6.5 s are not over; at 6.6 s they are. Stamina
    // refills during the wait, hence the new low writes.
    Simulate(6.0f);
    stamina->SetStamina(0.01f);
    EXPECT_EQ(rig.audio->lines.size(), 1u);
    Simulate(0.6f);
    stamina->SetStamina(0.0f);
    EXPECT_EQ(rig.audio->lines.size(), 2u);
}

TEST_F(Stamina, DeathStopsItAndRespawnRefillsIt) {
    Start();
    Run();
    health->Death.Raise(DamageArgs());
    EXPECT_FALSE(stamina->Enabled());
    const float left = stamina->Stamina();
    Simulate(1.0f);
    EXPECT_FLOAT_EQ(stamina->Stamina(), left);

    // Disabled, it still takes writes and still blocks, which gives the respawn something to undo.
    stamina->SetStamina(0.0f);
    EXPECT_TRUE(Blocked());
    // The event does its work at once: no frame is stepped before the checks.
    health->Respawn.Raise();
    EXPECT_TRUE(stamina->Enabled());
    EXPECT_FLOAT_EQ(stamina->Stamina(), 1.0f);
    EXPECT_FALSE(Blocked());
}

TEST_F(Stamina, TheRecordComesBackAsSaved) {
    Start();
    stamina->SetStamina(0.4f);
    std::unique_ptr<engine::SaveRecord> saved = stamina->SaveMembers();
    stamina->SetStamina(0.9f);
    changes = 0;
    StaminaManager::SaveData odd;
    odd.Stamina = 3.0f;
    odd.MaxStamina = 2.0f;
    // Loading skips the clamp that SetStamina applies: 3.0 stays above its maximum of 2.0.
    stamina->LoadMembers(odd);
    EXPECT_FLOAT_EQ(stamina->Stamina(), 3.0f) << "loaded as it stands";
    stamina->LoadMembers(*saved);
    EXPECT_FLOAT_EQ(stamina->Stamina(), 0.4f);
    EXPECT_FLOAT_EQ(stamina->MaxStamina(), 1.0f);
    // Neither load raised StaminaChanged; the counter was cleared after the last write.
    EXPECT_EQ(changes, 0);
}

}  // namespace

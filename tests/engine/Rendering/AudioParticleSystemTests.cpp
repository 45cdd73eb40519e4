/*
 * Runs particle systems through engine frames and checks their play state and their own time. Each
 * test builds its systems, moves them on with Step in frames of DT seconds, then reads the state
 * back. Make switches play-on-awake off, so a system it returns stays stopped until a test calls
 * Play.
 */
#include <gtest/gtest.h>

#include "engine/Rendering/ParticleSystem.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
// A sixteenth of a second is exact in binary, so eight frames add up to exactly 0.5.
constexpr float DT = 0.0625f;
}  // namespace

class ParticleSystemTest : public EngineTest {
protected:
    // Built inactive so play-on-awake waits for the test.
    ParticleSystem* Make(const char* name, float duration, bool looping, Transform* parent = nullptr) {
        SceneObject* object = SceneObject::Create(name, parent);
        object->SetActive(false);
        ParticleSystem* system = object->AddComponent<ParticleSystem>();
        system->SetPlayOnAwake(false);
        system->SetDuration(duration);
        system->SetLooping(looping);
        // Activated last, when the duration and looping are already set.
        object->SetActive(true);
        return system;
    }
};

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsAfterItsDurationAndALoopingOneGoesOn) {
    ParticleSystem* burst = Make("Burst", 0.5f, false);
    ParticleSystem* smoke = Make("Smoke", 0.5f, true);
    burst->Play();
    smoke->Play();
    Step(7, DT);
    EXPECT_TRUE(burst->IsPlaying());
    Step(1, DT);
    EXPECT_FALSE(burst->IsPlaying());
    EXPECT_FALSE(burst->IsAlive());
    EXPECT_TRUE(smoke->IsPlaying());
    // The looping system wraps at 0.5 s, so it reads 0 and not 0.5.
    EXPECT_FLOAT_EQ(smoke->Time(), 0.0f);

    burst->Play();
    Step(2, DT);
    EXPECT_FLOAT_EQ(burst->Time(), 0.125f) << "a pooled effect plays again from the start";
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildrenOnlyWhenAsked) {
    ParticleSystem* parent = Make("Fire", 1.0f, true);
    ParticleSystem* child = Make("Sparks", 1.0f, true, &parent->GetTransform());
    parent->Play(false);
    EXPECT_FALSE(child->IsPlaying());
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    parent->Stop(false);
    EXPECT_TRUE(child->IsPlaying());
    // Brings the parent back, so that the next Stop has both systems to stop.
    parent->Play();
    parent->Stop();
    EXPECT_TRUE(parent->IsStopped());
    EXPECT_TRUE(child->IsStopped());
}

TEST_F(ParticleSystemTest, DelayPauseSpeedAndTimeScaleShapeItsTime) {
    ParticleSystem* system = Make("Dust", 10.0f, false);
    system->SetStartDelay(0.25f);
    system->SetSimulationSpeed(2.0f);
    system->Play();
    // Two frames at double speed are 2 * 0.0625 * 2 = 0.25 s, just the delay: it runs at the
    // simulation speed, and the system counts as playing meanwhile.
    Step(2, DT);
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_FLOAT_EQ(system->Time(), 0.0f);
    Step(1, DT);
    EXPECT_FLOAT_EQ(system->Time(), 0.125f);
    system->Pause();
    EXPECT_TRUE(system->IsPaused());
    Step(2, DT);
    EXPECT_FLOAT_EQ(system->Time(), 0.125f);
    // Play after a pause goes on from 0.125 with no second delay.
    system->Play();
    runtime->GetClock().timeScale = 0.0f;
    Step(2, DT);
    EXPECT_FLOAT_EQ(system->Time(), 0.125f);
    system->SetUseUnscaledTime(true);
    Step(1, DT);
    EXPECT_FLOAT_EQ(system->Time(), 0.25f);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWithTheObjectAndDeactivationStopsIt) {
    SceneObject* object = SceneObject::Create("Campfire");
    object->SetActive(false);
    ParticleSystem* system = object->AddComponent<ParticleSystem>();
    EXPECT_FALSE(system->IsPlaying());
    system->Play();
    EXPECT_FALSE(system->IsPlaying()) << "nothing starts on an inactive object";
    object->SetActive(true);
    EXPECT_TRUE(system->IsPlaying());
    object->SetActive(false);
    EXPECT_TRUE(system->IsStopped());
    object->SetActive(true);
    // Destroyed while playing; the frames after it only have to run.
    Object::Destroy(object);
    Step(2, DT);
}

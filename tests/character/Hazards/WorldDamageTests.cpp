/*
 * Checks the hazards that hurt characters and loose objects: hard landings, fires, explosions and
 * health volumes. Most tests place targets around a hazard at known distances, step a frame so
 * that everything has started, set the hazard off and compare the recorded hits with worked
 * falloff values. Fires and volumes find their targets through a trigger and act over time, so
 * their tests run the simulation on; an explosion does its work within the Detonate call.
 */
#include <gmock/gmock.h>

#include "character/Hazards/Explosion.h"
#include "character/Hazards/FallDamageHandler.h"
#include "character/Hazards/Fire.h"
#include "character/Hazards/HealthEffectorVolume.h"
#include "engine/Core/Time.h"
#include "engine/Physics/BoxCollider.h"
#include "tests/character/Hazards/HazardRig.h"
#include "tests/character/Motion/ShakeAssets.h"
#include "tests/support/EngineTest.h"

using engine::SceneObject;
using hazard_testing::CountingReceiver;
using hazard_testing::MakeCharacter;
using hazard_testing::RigCharacter;

namespace {

// Frames and fixed steps need not match one to one, so a test of damage dealt per fixed step
// counts the steps that really ran.
class FixedStepCounter : public engine::Behaviour {
public:
    int steps = 0;
protected:
    void OnFixedUpdate() override { ++steps; }
};

class WorldDamageTest : public testing_support::EngineTest {
protected:
    // A loose thing that takes hits, on a kinematic body so the fire's trigger sees it.
    CountingReceiver* Receiver(const glm::vec3& position, int layer = 0) {
        SceneObject* object = SceneObject::Create("crate");
        object->SetLayer(layer);
        object->GetTransform().SetPosition(position);
        object->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.5f));
        object->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return object->AddComponent<CountingReceiver>();
    }
    // The object stays inactive until its trigger and the hazard are both on it, so the hazard
    // finds the collider when it wakes. A radius of 0 leaves the trigger out, as for explosions,
    // which are made without one here.
    template <class T>
    T* Hazard(const glm::vec3& position, float triggerRadius) {
        SceneObject* object = SceneObject::Create("hazard");
        object->SetActive(false);
        object->GetTransform().SetPosition(position);
        if (triggerRadius > 0.0f) {
            auto* sphere = object->AddComponent<engine::SphereCollider>();
            sphere->SetRadius(triggerRadius);
            sphere->SetIsTrigger(true);
        }
        T* hazard = object->AddComponent<T>();
        object->SetActive(true);
        return hazard;
    }
};

TEST_F(WorldDamageTest, HardLandingsDealTheirShareOfTheMaximum) {
    RigCharacter player = MakeCharacter(glm::vec3(0.0f), 0.0f, [](SceneObject& root) { root.AddComponent<FallDamageHandler>(); });
    Step();
    std::vector<DamageType> types;
    player.health->DamageReceived.Add([&](float, const DamageArgs& args) { types.push_back(args.DamageType); });
    struct Case { float speed; float health; };
    for (const Case c : {Case{15.0f, 100.0f}, Case{20.0f, 100.0f - 200.0f / 3.0f}, Case{30.0f, 1.0f}}) {
        // Tops the health back up to 100, so each landing is measured on its own and not on top of
        // the last one.
        float delta = 100.0f - player.health->Health();
        player.health->TryChangeHealth(delta);
        player.motor->FallImpact.Raise(c.speed);
        EXPECT_NEAR(player.health->Health(), c.health, 1e-3f) << c.speed;
    }
    // Three landings but two hits: the one at speed 15 deals nothing and raises no event.
    EXPECT_THAT(types, testing::ElementsAre(DamageType::Gravity, DamageType::Gravity));
}

TEST_F(WorldDamageTest, AFireSettlesOnTheGroundAndTicksAtMostFourteenTimes) {
    SceneObject* floor = SceneObject::Create("floor");
    // A box 1 high centred on the origin has its top at 0.5, the height to which the fire drops
    // from 3.
    floor->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(20.0f, 1.0f, 20.0f));
    CountingReceiver* crate = Receiver(glm::vec3(0.5f, 0.8f, 0.0f));
    // This one lies as far from the fire as the other crate and differs in its layer alone, so the
    // layer is what spares it.
    CountingReceiver* ignored = Receiver(glm::vec3(-0.5f, 0.8f, 0.0f), 2);
    Fire* fire = Hazard<Fire>(glm::vec3(0.0f, 3.0f, 0.0f), 2.0f);
    Step();
    fire->Detonate();
    EXPECT_NEAR(fire->GetTransform().Position().y, 0.5f, 1e-3f);
    EXPECT_TRUE(fire->IsBurning());

    Simulate(20.0f);
    // The burn lasts 15 s with a tick a second, yet the count stops at 14: no hit falls on the
    // burn's very end. The 20 s simulated leave room for a surplus tick to show up.
    EXPECT_EQ(crate->damage.size(), 14u);
    EXPECT_THAT(crate->damage, testing::Each(15.0f));
    EXPECT_EQ(crate->args.front().DamageType, DamageType::Fire);
    EXPECT_TRUE(ignored->damage.empty());
    EXPECT_FALSE(fire->IsBurning());
    EXPECT_FALSE(fire->GetComponent<engine::SphereCollider>()->Enabled());
}

TEST_F(WorldDamageTest, DetonatingABurningFireRestartsItsOneBurnAndKeepsWhatIsInside) {
    CountingReceiver* crate = Receiver(glm::vec3(0.5f, 0.0f, 0.0f));
    CountingReceiver* doomed = Receiver(glm::vec3(-0.5f, 0.0f, 0.0f));
    Fire* fire = Hazard<Fire>(glm::vec3(0.0f), 2.0f);
    Step();
    fire->Detonate();
    // Stopping halfway between two ticks keeps the count at five clear of rounding.
    Simulate(5.5f);
    ASSERT_EQ(crate->damage.size(), 5u);
    fire->Detonate();
    // Destroyed while the fire still lists it, so the list has to let go of it: one receiver is
    // expected below.
    engine::Object::Destroy(&doomed->GetSceneObject());
    // The old burn would have ended at 15 s; the new one burns 15 s from here, one tick a second.
    Simulate(12.0f);
    EXPECT_TRUE(fire->IsBurning());
    EXPECT_TRUE(fire->GetComponent<engine::SphereCollider>()->Enabled());
    // Eleven ticks belong to the new burn, the twelfth being due right at the edge of these 12 s.
    // Had the old burn gone on beside it, the crate would have taken more.
    EXPECT_EQ(crate->damage.size(), 5u + 11u);
    EXPECT_EQ(fire->DamageReceivers().size(), 1u);
    Simulate(4.0f);
    EXPECT_FALSE(fire->IsBurning());
    EXPECT_EQ(crate->damage.size(), 5u + 14u);
}

TEST_F(WorldDamageTest, ExplosionDamageFallsOffWithTheSquareOfTheDistance) {
    Explosion* blast = Hazard<Explosion>(glm::vec3(0.0f), 0.0f);
    struct Case { float distance; float damage; };
    // The values follow 90 * (1 - (d / 7)^2): at 3.5 that is 90 * 0.75 = 67.5. At 9 the formula
    // would go negative, so the result is held at 0.
    for (const Case c : {Case{0.0f, 90.0f}, Case{3.5f, 67.5f}, Case{7.0f, 0.0f}, Case{9.0f, 0.0f}})
        EXPECT_FLOAT_EQ(blast->DamageAt(glm::vec3(0.0f, 0.0f, c.distance)), c.damage) << c.distance;
    // At the centre there is no direction to push in, and normalising a zero vector would give
    // NaN.
    EXPECT_EQ(blast->ArgsAt(glm::vec3(0.0f), nullptr).HitForce, glm::vec3(0.0f));
    EXPECT_EQ(blast->ArgsAt(glm::vec3(2.0f, 0.0f, 0.0f), nullptr).HitForce, glm::vec3(20.0f, 0.0f, 0.0f));
}

TEST_F(WorldDamageTest, ADetonationShakesTheHandlersWithinItsRadius) {
    std::unique_ptr<ShakeMotionData> shake = motion_testing::MakeRotationShake();
    auto* near = SceneObject::Create("near")->AddComponent<motion_testing::ShakeRecorder>();
    // The blast reaches 7 units, so 3.5 is halfway out and the 8 used below lies beyond it.
    near->GetTransform().SetPosition({3.5f, 0.0f, 0.0f});
    auto* far = SceneObject::Create("far")->AddComponent<motion_testing::ShakeRecorder>();
    far->GetTransform().SetPosition({8.0f, 0.0f, 0.0f});
    Explosion* blast = Hazard<Explosion>(glm::vec3(0.0f), 0.0f);
    blast->SetCameraShake(ShakeData(shake.get(), 2.0f));
    Step();
    blast->Detonate();
    ASSERT_EQ(near->multipliers.size(), 1u);
    EXPECT_GT(near->multipliers[0], 0.0f);
    EXPECT_LT(near->multipliers[0], 2.0f) << "weaker away from the centre";
    EXPECT_TRUE(far->multipliers.empty()) << "beyond the blast's radius";
}

TEST_F(WorldDamageTest, ADetonationHurtsPushesAndThrowsWhatIsInRangeButNeverPullsIn) {
    CountingReceiver* crate = Receiver(glm::vec3(3.5f, 0.0f, 0.0f));
    SceneObject* ball = SceneObject::Create("ball");
    ball->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 2.0f));
    ball->AddComponent<engine::SphereCollider>();
    auto* body = ball->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    RigCharacter near = MakeCharacter(glm::vec3(0.0f, 0.0f, -3.5f), 0.5f);
    // Its position lies outside the blast, its collider reaches in.
    RigCharacter edge = MakeCharacter(glm::vec3(-7.5f, 0.0f, 0.0f), 1.0f);
    Explosion* blast = Hazard<Explosion>(glm::vec3(0.0f), 0.0f);
    Step();
    blast->Detonate();

    ASSERT_EQ(crate->damage.size(), 1u);
    EXPECT_FLOAT_EQ(crate->damage[0], 67.5f);
    EXPECT_EQ(crate->args[0].DamageType, DamageType::Explosion);
    ASSERT_EQ(near.motor->pushes.size(), 1u);
    const glm::vec3 push = near.motor->pushes[0];
    EXPECT_LT(push.z, 0.0f);
    EXPECT_GT(push.y, 0.0f);
    // The push falls off linearly, unlike the damage: at 3.5 of 7 the share is 0.5, so the length
    // is 20 * 0.5 * 30 = 300.
    EXPECT_NEAR(glm::length(push), 20.0f * 0.5f * 30.0f, 1e-2f);
    ASSERT_EQ(edge.motor->pushes.size(), 1u);
    // The linear share at 7.5 would be 1 - 7.5 / 7, a little below 0, which would turn the push
    // inwards. It is held at 0, though the motor is still called once.
    EXPECT_EQ(edge.motor->pushes[0], glm::vec3(0.0f));
    // The motor noted its push during the call, whereas the rigidbody's speed is read after a
    // frame has run.
    Step();
    EXPECT_GT(body->Velocity().z, 0.0f);
}

TEST_F(WorldDamageTest, AHealthVolumeDealsEachCharacterOnceAStepByItsOwnDistance) {
    // Two colliders on one character, a second character nearer the centre, and a loose crate.
    RigCharacter twoColliders = MakeCharacter(glm::vec3(1.0f, 0.0f, 0.0f), 0.3f, [](SceneObject& root) {
        root.AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.4f));
    });
    RigCharacter nearer = MakeCharacter(glm::vec3(0.0f, 0.0f, -0.5f), 0.3f);
    Receiver(glm::vec3(0.0f, 0.0f, 1.0f));
    auto* volume = Hazard<HealthEffectorVolume>(glm::vec3(0.0f), 2.0f);
    volume->SetInfluenceMode(HealthEffectorVolume::StatInfluenceMode::DecreaseStat);
    volume->SetDamage(10.0f);
    volume->SetRadius(2.0f);
    Step(5);
    // The crate is inside the volume too but belongs to no character, and the two colliders of the
    // first character count as one.
    ASSERT_EQ(volume->CharacterCount(), 2u);

    auto* counter = SceneObject::Create("counter")->AddComponent<FixedStepCounter>();
    // Lets the counter start before the measurement; the steps of this frame are cleared again
    // below.
    Step();
    const float before = twoColliders.health->Health(), beforeNearer = nearer.health->Health();
    counter->steps = 0;
    Step(30);
    const float perStep = engine::Time::FixedDeltaTime() * 10.0f;
    // At distance 1 of 2 the share is 0.5, and the nearer character at 0.5 gets 0.75. Dealing
    // damage per collider would double this first loss.
    EXPECT_NEAR(before - twoColliders.health->Health(), counter->steps * perStep * 0.5f, 1e-3f);
    EXPECT_NEAR(beforeNearer - nearer.health->Health(), counter->steps * perStep * 0.75f, 1e-3f);

    struct Case { float distance; float share; };
    for (const Case c : {Case{0.0f, 1.0f}, Case{1.0f, 0.5f}, Case{2.0f, 0.0f}, Case{5.0f, 0.0f}})
        EXPECT_FLOAT_EQ(volume->AmountAt(c.distance, 1.0f), 10.0f * c.share) << c.distance;
    // This shrinks the effective radius to 0, where distance over radius would be 0/0; the amount
    // must come out as 0 even at the centre.
    volume->SetRadiusMod(0.0f);
    EXPECT_EQ(volume->AmountAt(0.0f, 1.0f), 0.0f);
}

}  // namespace

/*
 * Checks which sound a footstep or a landing makes, how loud it is, and how the ground underfoot
 * slows movement. SetUp writes small JSON resources, loads the managers from them, lays the floors
 * and only then wakes the player. The stub movement controller raises the step event and the stub
 * motor supplies the speeds, so nobody has to walk. The null audio backend logs what is played,
 * and the tests read clip and volume there. The surface last stepped on stays in force as a factor
 * on speed, acceleration and deceleration until another step replaces it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/Character/Character.h"
#include "character/Damage/DamageTypeExtensions.h"
#include "character/Footsteps/FootstepsController.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/NullAudioBackend.h"
#include "engine/Content/Resources.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/TerrainCollider.h"
#include "engine/Physics/TerrainData.h"
#include "foundation/Audio/AudioManager.h"
#include "foundation/Surfaces/SurfaceManager.h"
#include "foundation/Surfaces/TerrainSurfaceIdentity.h"
#include "tests/character/Movement/StubMotor.h"
#include "tests/character/MovementRig.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/StubMovementController.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

using testing_support::StubMovementController;

// An effect with a single clip, full volume and no jitter, so the volume in the log is the one the
// footsteps asked for. Doubled braces come out of the format as single ones; only the plain pair
// takes the clip's name.
std::string Effect(const char* clip) {
    return fmt::format(
        R"({{"AudioData": {{"_volume": 1, "_volumeJitter": 0, "_pitchJitter": 0, "_clips": ["Clips/{}"]}}}})",
        clip);
}

}  // namespace

// A character standing on a plain floor at the origin; a patch of mud lies at x = 10.
class FootstepsTest : public ContentFolderTest {
protected:
    void SetUp() override {
        content.Resource("Physics/Mud", R"({"$type": "PhysicsMaterial"})");
        for (const char* clip : {"Soft", "Hard", "Fall", "Squelch"})
            content.Resource(fmt::format("Clips/{}", clip), R"({"$type": "AudioClip", "_length": 0.2})");
        content.Resource("Surfaces/Surface_Ground",
                         R"({"$type": "SurfaceDefinition", "_id": 1, "SoftFootstepEffect": )" +
                             Effect("Soft") + R"(, "HardFootstepEffect": )" + Effect("Hard") +
                             R"(, "FallImpactEffect": )" + Effect("Fall") + "}");
        content.Resource("Surfaces/Surface_Mud",
                         R"({"$type": "SurfaceDefinition", "_id": 20, "Materials": ["Physics/Mud"],
                             "VelocityModifier": 0.5, "SurfaceFriction": 0.25, "SoftFootstepEffect": )" +
                             Effect("Squelch") + "}");
        // Names the surface for ground whose material belongs to no definition, such as the floor
        // at the origin.
        content.Resource("Managers/SurfaceManager",
                         R"({"$type": "SurfaceManager", "_defaultSurface": "Surfaces/Surface_Ground"})");
        // The managers need the resources written above, so this can't move further up.
        AudioManager::LoadOrCreateInstance();
        SurfaceManager::Init();

        Floor({0, -0.45f, 0}, nullptr);
        Floor({10, -0.45f, 0}, "Physics/Mud");
        SceneObject* root = SceneObject::Create("player");
        root->SetActive(false);
        root->SetLayer(13);
        root->AddComponent<movement_testing::RigCharacter>();
        motor = root->AddComponent<StubMotor>();
        movement = root->AddComponent<StubMovementController>();
        footsteps = root->AddComponent<FootstepsController>();
        // The controller wakes together with the motor, the movement stub and the character, all
        // of which it should find in place.
        root->SetActive(true);
        Step();
    }
    // The floors are 4 across, so the patches at x = 0 and x = 10 leave empty space between them.
    // A null material keeps the box without one.
    static void Floor(const Vector3& center, const char* material) {
        auto* box = SceneObject::Create("floor")->AddComponent<engine::BoxCollider>();
        box->GetTransform().SetPosition(center);
        box->GetTransform().SetLocalScale({4, 1, 4});
        if (material) box->SetMaterial(engine::Resources::Load<engine::PhysicsMaterial>(material));
    }
    void MoveTo(const Vector3& position) { footsteps->GetTransform().SetPosition(position); }
    static engine::NullAudioBackend& Null() { return *engine::AudioSystem::Current().Null(); }
    // Gives -1 when nothing was played, which no expected volume can match.
    static float LastVolume() { return Null().LastPlay() ? Null().LastPlay()->volume : -1.0f; }
    void StepOnce() {
        // The cooldown has to pass after the event, or the next step in the same test would stay
        // silent.
        movement->StepCycleEnded.Raise();
        Simulate(0.35f);  // past the sound's cooldown
    }

    StubMotor* motor = nullptr;
    StubMovementController* movement = nullptr;
    FootstepsController* footsteps = nullptr;
};

TEST_F(FootstepsTest, StepsAreLouderWithSpeedAndHardWhileRunning) {
    struct Case {
        MovementStateType state;
        Vector3 velocity;
        float turnSpeed;
        const char* clip;
        float volume;
    };
    // The volumes follow speed plus turn speed, kept between 1 and 7 and divided by 7. Running at
    // 10 is cut to 7 and gives 1; turning at 0.5 is raised to 1 and gives 1/7; crouching gives
    // (1.41 + 2) / 7, about 0.49.
    const Case cases[] = {
        {MovementStateType::Walk, {2, 0, 0}, 0.0f, "Soft", 2.0f / 7.0f},
        {MovementStateType::Run, {0, 0, 10}, 0.0f, "Hard", 1.0f},
        {MovementStateType::Idle, {0, 0, 0}, 0.5f, "Soft", 1.0f / 7.0f},  // turning on the spot
        {MovementStateType::Crouch, {1, 0, 1}, 2.0f, "Soft", (std::sqrt(2.0f) + 2.0f) / 7.0f},
    };
    for (const Case& c : cases) {
        movement->state = c.state;
        motor->velocity = c.velocity;
        motor->turnSpeed = c.turnSpeed;
        // Emptied for each case, so that exactly one play has to come from this step.
        Null().ClearLog();
        StepOnce();
        ASSERT_EQ(Null().Plays().size(), 1u) << c.clip;
        EXPECT_EQ(Null().LastPlay()->clip, c.clip);
        EXPECT_NEAR(LastVolume(), c.volume, 1e-5f) << c.clip;
    }
    EXPECT_EQ(footsteps->LastSteppedSurface(),
              engine::Resources::Load<SurfaceDefinition>("Surfaces/Surface_Ground"))
        << "the default surface";
}

TEST_F(FootstepsTest, TheLastSurfaceScalesMovementFromTheNextReadAndEmptySpaceKeepsIt) {
    EXPECT_FLOAT_EQ(movement->speed.EvaluateValue(), 4.0f) << "no surface yet: factors of 1";
    EXPECT_FLOAT_EQ(movement->acceleration.EvaluateValue(), 10.0f);

    MoveTo({10, 0, 0});
    StepOnce();
    EXPECT_EQ(Null().LastPlay()->clip, "Squelch");
    // Speed takes the mud's VelocityModifier, 4 * 0.5 = 2, and acceleration its SurfaceFriction,
    // 10 * 0.25 = 2.5.
    EXPECT_FLOAT_EQ(movement->speed.EvaluateValue(), 2.0f);
    EXPECT_FLOAT_EQ(movement->acceleration.EvaluateValue(), 2.5f);
    EXPECT_FLOAT_EQ(movement->deceleration.EvaluateValue(), 2.0f);

    // Nothing within reach below the feet: no sound, and the mud still counts.
    MoveTo({5, 2, 0});
    Null().ClearLog();
    StepOnce();
    EXPECT_TRUE(Null().Plays().empty());
    EXPECT_FLOAT_EQ(movement->speed.EvaluateValue(), 2.0f);

    // Disabled, the footsteps leave the groups and the step event alone.
    footsteps->SetEnabled(false);
    // Disabling removes the modifiers from the movement values, so the mud no longer slows a
    // character without footsteps.
    EXPECT_EQ(movement->speed.ModifierCount(), 0u);
    MoveTo({0, 0, 0});
    StepOnce();
    EXPECT_TRUE(Null().Plays().empty());
}

TEST_F(FootstepsTest, HardLandingsPlayTheFallImpactAtMostOncePerCooldown) {
    // The threshold is 5 and has to be exceeded. This landing doesn't start the cooldown either,
    // as the next one plays right away.
    motor->FallImpact.Raise(5.0f);
    EXPECT_TRUE(Null().Plays().empty()) << "a landing at the threshold is not heard";
    motor->FallImpact.Raise(6.0f);
    ASSERT_EQ(Null().PlaysOf("Fall"), 1u);
    EXPECT_NEAR(LastVolume(), 6.0f / 7.0f, 1e-5f);
    Simulate(0.2f);
    // Too soon after the last sound, however hard the landing.
    motor->FallImpact.Raise(20.0f);
    EXPECT_EQ(Null().PlaysOf("Fall"), 1u);
    Simulate(0.2f);
    // 0.4 seconds after the sound, but only 0.2 after the refused landing: being refused must not
    // restart the cooldown.
    motor->FallImpact.Raise(20.0f);
    EXPECT_EQ(Null().PlaysOf("Fall"), 2u);
    // 20 / 7 is well above 1, so the volume is cut to 1.
    EXPECT_FLOAT_EQ(LastVolume(), 1.0f);
}

TEST(DamageTypeExtensions, EachDamageTypeLeavesItsSurfaceEffect) {
    struct Case {
        DamageType damage;
        SurfaceEffectType effect;
    };
    // Cuts, hits, stabs and bullets have effects of their own; the other damage types listed here
    // share Impact.
    for (const Case& c :
         {Case{DamageType::Cut, SurfaceEffectType::Cut}, Case{DamageType::Hit, SurfaceEffectType::Hit},
          Case{DamageType::Stab, SurfaceEffectType::Stab},
          Case{DamageType::Bullet, SurfaceEffectType::Bullet},
          Case{DamageType::Generic, SurfaceEffectType::Impact},
          Case{DamageType::Explosion, SurfaceEffectType::Impact},
          Case{DamageType::Gravity, SurfaceEffectType::Impact}})
        EXPECT_EQ(DamageTypeExtensions::GetSurfaceEffectType(c.damage), c.effect)
            << static_cast<int>(c.damage);
}

TEST_F(FootstepsTest, StepsOnATerrainSoundLikeItsPaintedLayer) {
    engine::TerrainLayer grass, mud;
    engine::TerrainData data;
    data.SetSize({8, 1, 4});
    data.SetTerrainLayers({&grass, &mud});
    // Two cells along x, each with a weight for grass and then for mud: the first is all grass,
    // the second 0.3 grass and 0.7 mud, so mud prevails there.
    data.SetAlphamaps(2, 1, {1, 0, 0.3f, 0.7f});
    SceneObject* field = SceneObject::Create("field");
    // With a width of 8 the field runs from x = 20 to 28, and its two cells meet at x = 24. The
    // steps at 26 and 21 fall on the mud and the grass half.
    field->GetTransform().SetPosition({20, -0.05f, -2});
    field->AddComponent<engine::TerrainCollider>()->SetTerrainData(&data);
    // Only mud is listed, and grass is left out on purpose of the second step. The resource
    // Surface_Mud goes by the name Mud, without the prefix.
    field->AddComponent<TerrainSurfaceIdentity>()->SetLayerSurfaceData(
        {{&mud, SurfaceDefinition::GetWithName("Mud")}});
    std::vector<std::string> played;
    footsteps->EffectPlayed.Add([&](const SurfaceDefinition* surface, SurfaceEffectType type, float volume) {
        played.push_back(
            fmt::format("{} {} {:.2f}", surface ? surface->Name() : "none", static_cast<int>(type), volume));
    });
    motor->velocity = {2, 0, 0};
    MoveTo({26, 0, 0});
    Step();
    StepOnce();
    MoveTo({21, 0, 0});
    Step();
    StepOnce();
    // The event is raised even when no surface is known, with null in its place. Both volumes are
    // 2 / 7, rounded to 0.29.
    EXPECT_EQ(played, (std::vector<std::string>{"Mud 1 0.29", "none 1 0.29"}))
        << "the mud half is Mud; the grass half has no surface listed";
    // Ground without a listed surface replaces the mud with null, whereas empty space keeps the
    // last surface.
    EXPECT_EQ(footsteps->LastSteppedSurface(), nullptr);
}

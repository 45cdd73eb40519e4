/*
 * Checks where SoloSurvivalGameMode places a player and how its start-up handles the scene camera,
 * the player's interface and a missing player. MakeMode and MakePlayer build the two sides
 * separately, so a test chooses which one exists first. Start-up runs over several frames, which
 * is why tests step before they check. Placing goes through the motor's Teleport, so PlacingMotor
 * shows both the pose and how often it happened. The place last slept in comes before a saved
 * pose, and that before a spawn point.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "character/Character/Player.h"
#include "character/Damage/HealthManager.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Math/Quat.h"
#include "engine/Math/Random.h"
#include "engine/Services/Preferences.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "game/Modes/SoloSurvivalGameMode.h"
#include "survival/Sleep/ISleepControllerCC.h"
#include "tests/game/PlacingMotor.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ReadFields.h"
#include "ui/Character/PlayerUI.h"
#include "ui/Menus/PlayerNameUI.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

// A sleep controller that only remembers where the character last woke.
class WokeHere : public SceneBehaviour, public ISleepControllerCC {
public:
    bool SleepActive() const override { return false; }
    Vector3 LastSleepPosition() const override { return position; }
    engine::Quaternion LastSleepRotation() const override { return rotation; }
    bool TrySleep(ISleepingPlace&) override { return false; }
    // Zero counts as never having slept: while it stands, the saved pose is used. A test sets
    // another value to make the sleeping place win.
    Vector3 position{0.0f};
    engine::Quaternion rotation = engine::Quat::Identity();
};

class GameModeTest : public testing_support::EngineTest {
protected:
    // The game mode at (10, 0, 20) facing +X, with its spawn points and a scene camera.
    SoloSurvivalGameMode* MakeMode(float randomness, int spawnPoints) {
        SceneObject* object = SceneObject::Create("GameMode");
        object->SetActive(false);
        object->GetTransform().SetPosition({10.0f, 0.0f, 20.0f});
        // A yaw of 90 degrees turns the forward axis from +Z to +X, which the heading check relies
        // on.
        object->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        sceneCamera = SceneObject::Create("SceneCamera", &object->GetTransform());
        nlohmann::json points = nlohmann::json::array();
        for (int i = 0; i < spawnPoints; ++i) {
            // Numbered names keep the points apart, since the field below refers to them by name.
            SceneObject* point = SceneObject::Create("Spawn" + std::to_string(i), &object->GetTransform());
            // The points share one position, so the position check holds whichever of them is
            // drawn.
            point->GetTransform().SetPosition({-5.0f, 1.0f, 3.0f});
            points.push_back({{"object", point->Name()}});
        }
        auto* mode = object->AddComponent<SoloSurvivalGameMode>();
        testing_support::ReadFieldsIn(*mode,
                                      {{"_sceneCamera", {{"object", "SceneCamera"}}},
                                       {"_spawnRotationRandomness", randomness},
                                       {"_spawnPoints", points}},
                                      *object);
        object->SetActive(true);
        return mode;
    }
    Player* MakePlayer(bool sleeps = false) {
        SceneObject* object = SceneObject::Create("Body");
        motor = object->AddComponent<PlacingMotor>();
        if (sleeps) woke = object->AddComponent<WokeHere>();
        health = object->AddComponent<HealthManager>();
        // Player is added last, when the motor, the sleep controller and the health component are
        // already on the object.
        return object->AddComponent<Player>();
    }
    Vector3 Where() const { return motor->GetTransform().Position(); }
    Vector3 Facing() const { return motor->GetTransform().Forward(); }

    SceneObject* sceneCamera = nullptr;
    PlacingMotor* motor = nullptr;
    WokeHere* woke = nullptr;
    HealthManager* health = nullptr;
};

}  // namespace

TEST_F(GameModeTest, WithNoSpawnPointsAndNothingSavedThePlayerStandsAtTheGameModeFacingItsWay) {
    engine::Preferences::SetString(PlayerNameUI::PLAYER_NAME_KEY, "Ada");
    Player* player = MakePlayer();
    MakeMode(0.0f, 0);
    Step(3);
    // The object was created as "Body", so the name from the preferences has replaced it.
    EXPECT_EQ(player->GetSceneObject().Name(), "Ada");
    EXPECT_LT(glm::distance(Where(), Vector3(10.0f, 0.0f, 20.0f)), 1e-4f);
    EXPECT_GT(glm::dot(Facing(), Vector3(1.0f, 0.0f, 0.0f)), 0.9999f);
    // Neither a player interface nor its template: warned, the player still placed.
    EXPECT_TRUE(log.Contains("The Player UI moldpiece is null, you may want to assign one in the inspector.",
                             engine::LogLevel::Warning));
    EXPECT_EQ(motor->teleports, 1);
}

TEST_F(GameModeTest, TheSpawnHeadingMovesTowardsARandomOneByTheRandomness) {
    // The two ends of the blend: 0 keeps the game mode's own heading, 1 gives the random one
    // entirely.
    for (const float randomness : {0.0f, 1.0f}) {
        engine::Random::Seed(7);
        SoloSurvivalGameMode* mode = MakeMode(randomness, 2);
        const auto [position, rotation] = mode->GetRandomSpawnPoint();
        // The same seed replays the draws the game mode has just made. They must come in the same
        // order, first the point index, then the angle.
        engine::Random::Seed(7);
        // The result is dropped on purpose: it stands for the draw among the 2 spawn points, and
        // without it the next draw would give another angle.
        engine::Random::Range(0, 2);
        const engine::Quaternion random =
            engine::Quat::AngleAxis(engine::Random::Range(0.0f, 360.0f), Vector3(0.0f, 1.0f, 0.0f));
        const engine::Quaternion expected = randomness == 0.0f ? mode->GetTransform().Rotation() : random;
        // A quaternion and its negative are the same rotation, so only the size of the dot product
        // counts.
        EXPECT_GT(std::abs(glm::dot(rotation, expected)), 0.9999f) << randomness;
        EXPECT_LT(glm::distance(position, Vector3(-5.0f, 1.0f, 3.0f)), 1e-4f);
        engine::Object::DestroyImmediate(&mode->GetSceneObject());
    }
}

TEST_F(GameModeTest, TheSleepingPlaceWinsOverTheSavedPoseWhichWinsOverTheSpawnPoint) {
    const std::string scene = engine::Runtime::Current().ActiveScene()->Name();
    PlayerLocalData::SavePlayerPosition(scene, {1.0f, 2.0f, 3.0f}, engine::Quat::Identity());
    Player* player = MakePlayer(true);
    // The spawn point at (-5, 1, 3) differs from the saved and the slept-in place, so the position
    // tells which source was used.
    SoloSurvivalGameMode* mode = MakeMode(0.15f, 1);
    Step(3);
    EXPECT_LT(glm::distance(Where(), Vector3(1.0f, 2.0f, 3.0f)), 1e-4f);

    // After a respawn it is placed again; now it has slept somewhere.
    woke->position = {7.0f, 0.5f, -2.0f};
    // The game mode listens to this event on the player's health, and raising it starts another
    // placing.
    health->Respawn.Raise();
    Step();
    EXPECT_LT(glm::distance(Where(), Vector3(7.0f, 0.5f, -2.0f)), 1e-4f);
    EXPECT_FALSE(mode->FirstSpawn());
    EXPECT_EQ(player, mode->GetPlayer());

    // A destroyed game mode no longer listens to a player that outlives it.
    engine::Object::DestroyImmediate(&mode->GetSceneObject());
    // A handler left behind would call into the destroyed game mode at the next respawn.
    EXPECT_EQ(health->Respawn.Count(), 0u);
}

TEST_F(GameModeTest, TheSceneCameraGoesWhenALocalPlayerIsSetAndTheUiIsBound) {
    SoloSurvivalGameMode* mode = MakeMode(0.15f, 1);
    auto* ui = SceneObject::Create("HUD")->AddComponent<PlayerUI>();
    Step();
    EXPECT_TRUE(sceneCamera != nullptr && engine::Ref<SceneObject>(sceneCamera));
    // The reference turns false once the object is destroyed, while the raw pointer would keep its
    // old value. It has to be taken while the camera still exists.
    engine::Ref<SceneObject> camera(sceneCamera);
    Player* player = MakePlayer();
    Step();
    EXPECT_FALSE(camera);
    // The camera goes as soon as the local player is set, but binding the interface needs further
    // frames.
    Step(2);
    EXPECT_EQ(ui->Character(), player);
    EXPECT_EQ(mode->GetPlayerUI(), ui);
}

TEST_F(GameModeTest, NoPlayerAndNoTemplateEndsTheStartUpAndLeavesNoCameraHandler) {
    // The signal is static and may have other listeners, so the count is compared with its value
    // before the game mode instead of with zero.
    const size_t before = Player::LocalPlayerChanged().Count();
    MakeMode(0.15f, 1);
    Step(2);
    EXPECT_TRUE(log.Contains("The Player moldpiece is null, you need to assign one in the inspector.",
                             engine::LogLevel::Error));
    EXPECT_EQ(Player::LocalPlayerChanged().Count(), before);
    // A player that comes later does not take the scene camera with it.
    engine::Ref<SceneObject> camera(sceneCamera);
    MakePlayer();
    Step();
    EXPECT_TRUE(camera);
}

TEST_F(GameModeTest, TheFirstSpawnFlagRoundTripsAndALoadedFalseSkipsTheFirstPlacing) {
    Player* player = MakePlayer();
    player->GetTransform().SetPosition({4.0f, 0.0f, 4.0f});
    SoloSurvivalGameMode* mode = MakeMode(0.15f, 1);
    SoloSurvivalGameMode::SaveData saved;
    saved.FirstSpawn = false;
    // Loaded before the first step, so the start-up already finds the flag false and leaves the
    // player at (4, 0, 4).
    mode->LoadMembers(saved);
    Step(3);
    EXPECT_EQ(motor->teleports, 0);
    auto record = mode->SaveMembers();
    // A cast to a reference throws if the record has another type, so the type is checked along
    // with the value.
    EXPECT_FALSE(dynamic_cast<SoloSurvivalGameMode::SaveData&>(*record).FirstSpawn);
}

/*
 * Checks how a GameManager brings up the current van and saves poses when its scene is left, and
 * how MainMenuManager shows a van on its stand. The van arrives some frames after its manager is
 * activated, so tests step before they look. Poses are stored in PlayerLocalData under the scene's
 * name, and a later manager reads them back to place the next van. Saving depends on the tutorial
 * being done and on a van having arrived.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/Content/AssetCatalog.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Math/Quat.h"
#include "engine/Physics/BoxCollider.h"
#include "foundation/GameData/VehicleSO.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "game/Modes/GameManager.h"
#include "game/Modes/MainMenuManager.h"
#include "game/Vehicles/ExitVehicleInput.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ReadFields.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Lights/Veltrum_Lights.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

constexpr int32_t CAMPER = 9;

class GameManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The van has to be owned and current before a manager is activated, as that is the one it
        // spawns.
        PlayerLocalData::AddPlayerVehicle(CAMPER);
        PlayerLocalData::SetCurrentPlayerVehicle(CAMPER);
        SceneObject* floor = SceneObject::Create("Floor");
        floor->AddComponent<engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, below the spawn height
        // of 0.6.
        floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    }
    // The scene's manager with its spawn point at (5, 0.6, 5).
    GameManager* MakeManager(bool spawn = true) {
        SceneObject* object = SceneObject::Create("GameManager");
        // Inactive until the fields are read, so the start-up code sees the spawn point and the
        // spawn switch.
        object->SetActive(false);
        // Created before the fields are read, because the field refers to it by object name.
        SceneObject* point = SceneObject::Create("VanSpawn", &object->GetTransform());
        point->GetTransform().SetPosition({5.0f, 0.6f, 5.0f});
        auto* manager = object->AddComponent<GameManager>();
        testing_support::ReadFieldsIn(
            *manager, {{"spawnPlayerVehicle", spawn}, {"vehicleSpawnPoint", {{"object", "VanSpawn"}}}},
            *object);
        object->SetActive(true);
        return manager;
    }
    std::string Scene() const { return engine::Runtime::Current().ActiveScene()->Name(); }
};

}  // namespace

TEST_F(GameManagerTest, TheVanComesUpAtTheSpawnPointFirstAndWhereItWasParkedAfterwards) {
    // With the tutorial still open nothing would be saved on leaving, and the second half of the
    // test would have no pose to compare.
    PlayerLocalData::CompleteTutorial();
    GameManager* manager = MakeManager();
    Step(2);
    SceneObject* van = manager->SpawnedVehicle();
    ASSERT_NE(van, nullptr);
    EXPECT_LT(glm::distance(van->GetTransform().Position(), Vector3(5.0f, 0.6f, 5.0f)), 0.05f);
    const ExitVehicleInput* exit = van->GetComponentInChildren<ExitVehicleInput>(true);
    ASSERT_TRUE(exit && exit->ExitPoint());

    // Parked elsewhere, then the scene is left.
    van->GetTransform().SetPositionAndRotation({-20.0f, 0.6f, 8.0f}, engine::Quat::Euler(0.0f, 45.0f, 0.0f));
    // Read after the van has moved, since the exit point moves with it. There is no player in this
    // scene, so the saved player pose is expected at this point.
    const Vector3 exitPoint = exit->ExitPoint()->Position();
    // Switching the manager off is enough to make it save, so this stands for leaving the scene.
    manager->GetSceneObject().SetActive(false);
    const auto vanAt = PlayerLocalData::GetSavedVehiclePosition(Scene());
    const auto playerAt = PlayerLocalData::GetSavedPlayerPosition(Scene());
    ASSERT_TRUE(vanAt && playerAt);
    EXPECT_LT(glm::distance(*vanAt, Vector3(-20.0f, 0.6f, 8.0f)), 1e-3f);
    EXPECT_LT(glm::distance(*playerAt, exitPoint), 1e-3f);

    // Back again: the new van stands where the old one was parked.
    engine::Object::DestroyImmediate(van);
    engine::Object::DestroyImmediate(&manager->GetSceneObject());
    GameManager* again = MakeManager();
    Step(2);
    ASSERT_NE(again->SpawnedVehicle(), nullptr);
    // Parked and spawn positions are about 25 units apart, so a van at the spawn point could not
    // pass this tolerance.
    EXPECT_LT(glm::distance(again->SpawnedVehicle()->GetTransform().Position(), *vanAt), 0.05f);
}

TEST_F(GameManagerTest, NothingIsSavedDuringTheTutorialWithoutAVanOrBeforeItArrives) {
    struct Case {
        const char* name;
        bool spawn;
        int framesBeforeLeaving;
    };
    // The tutorial is done after the first case.
    for (const Case c : {Case{"tutorial", true, 2}, Case{"no van", false, 2}, Case{"early", true, 0}}) {
        GameManager* manager = MakeManager(c.spawn);
        // With 0 frames the manager is switched off while its van is still on the way.
        Step(c.framesBeforeLeaving);
        manager->GetSceneObject().SetActive(false);
        EXPECT_FALSE(PlayerLocalData::GetSavedVehiclePosition(Scene())) << c.name;
        EXPECT_FALSE(PlayerLocalData::GetSavedPlayerPosition(Scene())) << c.name;
        // Gives a van still on its way the time to arrive, so the checks below would notice one
        // that was kept.
        Step(3);
        if (c.framesBeforeLeaving == 0) {
            // A van that arrives after its manager left is let go and touches nothing.
            EXPECT_EQ(manager->SpawnedVehicle(), nullptr);
            EXPECT_TRUE(runtime->FindObjectsOfType<Veltrum_CarController>(true).empty());
        }
        // Leftover vans are removed here, so the next case starts with none and its search finds
        // its own vans only.
        for (Veltrum_CarController* van : runtime->FindObjectsOfType<Veltrum_CarController>(true))
            engine::Object::DestroyImmediate(&van->GetSceneObject());
        engine::Object::DestroyImmediate(&manager->GetSceneObject());
        // From the second case on the tutorial no longer blocks saving, which leaves the missing
        // or late van as the reason that nothing is stored.
        PlayerLocalData::CompleteTutorial();
    }
}

TEST_F(GameManagerTest, TheShowroomShowsOneVanWithLowBeamsAndARefreshLeavesTheStandEmptyForASecond) {
    SceneObject* object = SceneObject::Create("Menu");
    object->SetActive(false);
    SceneObject::Create("Stand", &object->GetTransform())->GetTransform().SetPosition({0.0f, 1.0f, 3.0f});
    auto* menu = object->AddComponent<MainMenuManager>();
    testing_support::ReadFieldsIn(*menu, {{"spawnPoint", {{"object", "Stand"}}}}, *object);
    object->SetActive(true);
    // A second show while the first is on its way: only one van ever stands there.
    Step();
    // The menu has begun its own show in the step above. Both requests are open at once, and the
    // later check for exactly one van fails if both deliver.
    menu->ShowVehicle(CAMPER);
    Step(3);
    ASSERT_NE(menu->SpawnedVehicle(), nullptr);
    EXPECT_EQ(runtime->FindObjectsOfType<Veltrum_CarController>(true).size(), 1u);
    EXPECT_TRUE(menu->SpawnedVehicle()->GetComponentInChildren<Veltrum_Lights>(true)->lowBeamHeadlights);
    EXPECT_LT(glm::distance(menu->SpawnedVehicle()->GetTransform().Position(), Vector3(0.0f, 1.0f, 3.0f)),
              0.05f);

    menu->RefreshVehicle();
    // The refresh has a pause before the new van: none may exist at 0.9 seconds, and one must
    // stand there at 0.9 + 0.3 = 1.2 seconds.
    Simulate(0.9f);
    EXPECT_EQ(menu->SpawnedVehicle(), nullptr);
    EXPECT_TRUE(runtime->FindObjectsOfType<Veltrum_CarController>(true).empty());
    Simulate(0.3f);
    EXPECT_NE(menu->SpawnedVehicle(), nullptr);
    EXPECT_EQ(runtime->FindObjectsOfType<Veltrum_CarController>(true).size(), 1u);
}

TEST_F(GameManagerTest, UnloadingTheSceneSavesThePosesUnderThatScenesName) {
    PlayerLocalData::CompleteTutorial();
    GameManager* manager = MakeManager();
    Step(2);
    ASSERT_NE(manager->SpawnedVehicle(), nullptr);
    // While the scene is being left it is no longer the active one.
    engine::Scene& scene = *manager->GetSceneObject().GetScene();
    // Copied before the unload, because the scene must not be touched afterwards and the name is
    // the key of the saved poses.
    const std::string name = scene.Name();
    runtime->UnloadScene(scene);
    EXPECT_TRUE(PlayerLocalData::GetSavedVehiclePosition(name));
    EXPECT_TRUE(PlayerLocalData::GetSavedPlayerPosition(name));
    EXPECT_FALSE(PlayerLocalData::GetSavedVehiclePosition(""));
}

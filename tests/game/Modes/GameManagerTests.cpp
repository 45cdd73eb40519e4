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
        PlayerLocalData::AddPlayerVehicle(CAMPER);
        PlayerLocalData::SetCurrentPlayerVehicle(CAMPER);
        SceneObject* floor = SceneObject::Create("Floor");
        floor->AddComponent<engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
        floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    }
    // The scene's manager with its spawn point at (5, 0.6, 5).
    GameManager* MakeManager(bool spawn = true) {
        SceneObject* object = SceneObject::Create("GameManager");
        object->SetActive(false);
        SceneObject* point = SceneObject::Create("VanSpawn", &object->GetTransform());
        point->GetTransform().SetPosition({5.0f, 0.6f, 5.0f});
        auto* manager = object->AddComponent<GameManager>();
        testing_support::ReadFieldsIn(
            *manager, {{"spawnPlayerVehicle", spawn}, {"vehicleSpawnPoint", {{"object", "VanSpawn"}}}},
            *object);
        object->SetActive(true);
        return manager;
    }
    // The van gets an exit point 2 m to its left, as the shipped van has.
    static void GiveExitPoint(SceneObject& van) {
        SceneObject* exitObject = SceneObject::Create("Exit", &van.GetTransform());
        SceneObject* point = SceneObject::Create("ExitPoint", &exitObject->GetTransform());
        point->GetTransform().SetLocalPosition({-2.0f, 0.0f, 0.0f});
        auto* exit = exitObject->AddComponent<ExitVehicleInput>();
        testing_support::ReadFieldsIn(*exit, {{"exitTheCarPoint", {{"object", "Exit/ExitPoint"}}}}, van);
    }
    std::string Scene() const { return engine::Runtime::Current().ActiveScene()->Name(); }
};

}  // namespace

TEST_F(GameManagerTest, TheVanComesUpAtTheSpawnPointFirstAndWhereItWasParkedAfterwards) {
    PlayerLocalData::CompleteTutorial();
    GameManager* manager = MakeManager();
    Step(2);
    SceneObject* van = manager->SpawnedVehicle();
    ASSERT_NE(van, nullptr);
    EXPECT_LT(glm::distance(van->GetTransform().Position(), Vector3(5.0f, 0.6f, 5.0f)), 0.05f);
    GiveExitPoint(*van);

    // Parked elsewhere, then the scene is left.
    van->GetTransform().SetPositionAndRotation({-20.0f, 0.6f, 8.0f}, engine::Quat::Euler(0.0f, 45.0f, 0.0f));
    manager->GetSceneObject().SetActive(false);
    const auto vanAt = PlayerLocalData::GetSavedVehiclePosition(Scene());
    const auto playerAt = PlayerLocalData::GetSavedPlayerPosition(Scene());
    ASSERT_TRUE(vanAt && playerAt);
    EXPECT_LT(glm::distance(*vanAt, Vector3(-20.0f, 0.6f, 8.0f)), 1e-3f);
    const Vector3 left = engine::Quat::Euler(0.0f, 45.0f, 0.0f) * Vector3(-2.0f, 0.0f, 0.0f);
    EXPECT_LT(glm::distance(*playerAt, Vector3(-20.0f, 0.6f, 8.0f) + left), 1e-3f);

    // Back again: the new van stands where the old one was parked.
    engine::Object::DestroyImmediate(van);
    engine::Object::DestroyImmediate(&manager->GetSceneObject());
    GameManager* again = MakeManager();
    Step(2);
    ASSERT_NE(again->SpawnedVehicle(), nullptr);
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
        Step(c.framesBeforeLeaving);
        manager->GetSceneObject().SetActive(false);
        EXPECT_FALSE(PlayerLocalData::GetSavedVehiclePosition(Scene())) << c.name;
        EXPECT_FALSE(PlayerLocalData::GetSavedPlayerPosition(Scene())) << c.name;
        Step(3);
        if (c.framesBeforeLeaving == 0) {
            // A van that arrives after its manager left is let go and touches nothing.
            EXPECT_EQ(manager->SpawnedVehicle(), nullptr);
            EXPECT_TRUE(runtime->FindObjectsOfType<Veltrum_CarController>(true).empty());
        }
        for (Veltrum_CarController* van : runtime->FindObjectsOfType<Veltrum_CarController>(true))
            engine::Object::DestroyImmediate(&van->GetSceneObject());
        engine::Object::DestroyImmediate(&manager->GetSceneObject());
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
    menu->ShowVehicle(CAMPER);
    Step(3);
    ASSERT_NE(menu->SpawnedVehicle(), nullptr);
    EXPECT_EQ(runtime->FindObjectsOfType<Veltrum_CarController>(true).size(), 1u);
    EXPECT_TRUE(menu->SpawnedVehicle()->GetComponentInChildren<Veltrum_Lights>(true)->lowBeamHeadlights);
    EXPECT_LT(glm::distance(menu->SpawnedVehicle()->GetTransform().Position(), Vector3(0.0f, 1.0f, 3.0f)),
              0.05f);

    menu->RefreshVehicle();
    Simulate(0.9f);
    EXPECT_EQ(menu->SpawnedVehicle(), nullptr);
    EXPECT_TRUE(runtime->FindObjectsOfType<Veltrum_CarController>(true).empty());
    Simulate(0.3f);
    EXPECT_NE(menu->SpawnedVehicle(), nullptr);
    EXPECT_EQ(runtime->FindObjectsOfType<Veltrum_CarController>(true).size(), 1u);
}

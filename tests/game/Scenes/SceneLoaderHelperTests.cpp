/*
 * Tests the end of a run: LoadSceneAsync stops the engine, holds the brakes and raises the summary
 * after a delay, and LoadSceneXD then passes the chosen scene to the loader. The fixture creates
 * the vehicle manager and the helper and copies the summary event into summary and from. A test
 * adds a van, an economy or a loader only where it needs one, so their absence is covered too. The
 * delays are checked by simulating to just before and just after them.
 */
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <vector>

#include "engine/Content/DataAsset.h"
#include "engine/Content/EventChannel.h"
#include "engine/Core/SceneObject.h"
#include "foundation/GameData/SceneSO.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "game/Economy/EconomyManager.h"
#include "game/Events/NamedEvents.h"
#include "game/Scenes/SceneLoader.h"
#include "game/Scenes/SceneLoaderHelper.h"
#include "tests/support/EngineTest.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Engine.h"
#include "vehicle/Controller/Veltrum_Input.h"
#include "vehicle/Controller/Veltrum_SceneManager.h"

using namespace engine;

class SceneLoaderHelperTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        PlayerLocalData::Unload();
        cars = SceneObject::Create("Cars")->AddComponent<Veltrum_SceneManager>();
        helper = SceneObject::Create("End of Run")->AddComponent<SceneLoaderHelper>();
        // The first three arguments are the earnings in the order SC, HC, EXP, the fourth the
        // sender. The sender has to be stored as exactly Object*, since any_cast does not convert
        // from a derived pointer.
        EventChannel::Get(NamedEvents::OnGameSummary)->Raised.Add([this](const EventPayload& payload) {
            const auto& args = std::get<EventArgs>(payload);
            summary = {std::any_cast<int>(args.at(0)), std::any_cast<int>(args.at(1)),
                       std::any_cast<int>(args.at(2))};
            from = std::any_cast<Object*>(args.at(3));
        });
        Step();
    }
    // The player data is dropped after the base teardown, so nothing touched during it stays in
    // memory for the next test.
    void TearDown() override {
        EngineTest::TearDown();
        PlayerLocalData::Unload();
    }
    // The van stays inactive until all three components are on it, so none of them starts while
    // another is still to be added.
    Veltrum_CarController* MakeVan() {
        SceneObject* van = SceneObject::Create("Van");
        van->SetActive(false);
        auto* car = van->AddComponent<Veltrum_CarController>();
        engine = van->AddComponent<Veltrum_Engine>();
        inputs = van->AddComponent<Veltrum_Input>();
        van->SetActive(true);
        Step();
        return car;
    }

    Veltrum_SceneManager* cars = nullptr;
    SceneLoaderHelper* helper = nullptr;
    Veltrum_Engine* engine = nullptr;
    Veltrum_Input* inputs = nullptr;
    // Empty until the event is raised, which keeps "not yet" apart from a summary of zeros.
    std::optional<std::vector<int>> summary;
    Object* from = nullptr;
};

TEST_F(SceneLoaderHelperTest, TheEndOfARunStopsAndHoldsTheVanThenRaisesTheStaysEarnings) {
    auto* economy = SceneObject::Create("Economy")->AddComponent<EconomyManager>();
    economy->HandleSCGiven(40);
    economy->HandleEXPGiven(120);
    cars->activePlayerVehicle = MakeVan();
    ASSERT_TRUE(engine->EngineRunning());

    helper->LoadSceneAsync();
    EXPECT_FALSE(engine->EngineRunning());
    EXPECT_TRUE(helper->Braking());
    Step();
    EXPECT_EQ(inputs->brakeInput, 1.0f);
    EXPECT_EQ(inputs->handbrakeInput, 1.0f);
    // Held every frame, whoever lets go.
    inputs->brakeInput = 0.0f;
    Simulate(1.0f);
    EXPECT_EQ(inputs->brakeInput, 1.0f);
    EXPECT_FALSE(summary);
    // With the second and the single frame above, this makes about 2.1 s since the call, so the
    // summary falls between 1 s and 2.1 s.
    Simulate(1.1f);
    ASSERT_TRUE(summary);
    EXPECT_EQ(*summary, (std::vector<int>{40, 0, 120}));
    EXPECT_EQ(from, helper);
}

TEST_F(SceneLoaderHelperTest, WithoutAVanOrAnEconomyTheSummaryStillComesWithNothingEarned) {
    helper->LoadSceneAsync();
    EXPECT_FALSE(helper->Braking());
    Simulate(2.1f);
    ASSERT_TRUE(summary);
    EXPECT_EQ(*summary, (std::vector<int>{0, 0, 0}));
}

TEST_F(SceneLoaderHelperTest, LoadingAfterTheClaimNeedsASceneAndGoesThroughTheLoader) {
    helper->LoadSceneXD();
    Simulate(1.1f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("has no scene to load"));

    // The leading :: picks the game's loader; engine has a SceneLoader too, and its namespace is
    // open here.
    SceneObject::Create("Loader")->AddComponent<::SceneLoader>();
    auto* map = static_cast<SceneSO*>(
        Resources::AddManual("SOs/Data/Scenes/Test", DataAsset::CreateInstance<SceneSO>()));
    map->id = 77;
    helper->toLoadSceneSO = map;
    helper->LoadSceneXD();
    Simulate(0.5f);
    EXPECT_FALSE(log.Contains("77"));
    // 0.5 s and 0.6 s add up to 1.1 s, past the delay of LoadSceneXD; the check in between shows
    // that the loader is not asked early.
    Simulate(0.6f);
    // The loader was asked for the scene's id (the catalogue here has none by that id).
    EXPECT_TRUE(log.Contains("id 77"));
}

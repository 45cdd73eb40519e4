/*
 * Wears a van down by dropping it onto the ground, then checks the two things that follow from it:
 * repair through a rewarded video, and phone vibration on impact. A click on the HUD button raises
 * a repair request, the ads service plays a video with a scripted outcome, and a success repairs
 * the car that the scene manager holds as active. SetUp wires these together, and Drop supplies
 * the damage. The ads outcomes and the player data are reached through static calls, so TearDown
 * resets them for the next test.
 */
#include <gtest/gtest.h>

#include "engine/Core/SceneObject.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Services/AdsMediation.h"
#include "engine/Services/Haptics.h"
#include "engine/Widgets/Button.h"
#include "foundation/Ads/MediationManager.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "tests/support/EngineTest.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Damage.h"
#include "vehicle/Controller/Veltrum_SceneManager.h"
#include "vehicle/UI/Veltrum_UIManager.h"

using namespace engine;

// The ads service, the scene's cars and the HUD with its repair button; a van with a damage part.
class RepairTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        PlayerLocalData::Unload();
        AdsMediation::SetDelay(0.5f);
        ads = SceneObject::Create("Ads")->AddComponent<MediationManager>();
        ads->Initialize("00112233445566778899aabbccddeeff0011223344556677", true, 120.0f);
        scene = SceneObject::Create("Scene Manager")->AddComponent<Veltrum_SceneManager>();
        SceneObject* van = SceneObject::Create("Van");
        // The van stays inactive until both components are on it, so they come alive together.
        van->SetActive(false);
        car = van->AddComponent<Veltrum_CarController>();
        damage = van->AddComponent<Veltrum_Damage>();
        van->SetActive(true);
        SceneObject* hud = SceneObject::Create("HUD");
        // The HUD is activated only after carRepairButton is set, so the button is there when the
        // UI manager is enabled.
        hud->SetActive(false);
        button = hud->AddComponent<Button>();
        ui = hud->AddComponent<Veltrum_UIManager>();
        ui->carRepairButton = button;
        hud->SetActive(true);
        // Outlasts the 0.5 s ads delay, so the service has had time to get ready before a test
        // clicks.
        Simulate(0.6f);
    }
    void TearDown() override {
        AdsMediation::OverrideOutcomes({});
        EngineTest::TearDown();
        PlayerLocalData::Unload();
    }
    // Drops the van from `height` metres onto the ground.
    void Drop(float height) {
        // The first call builds the ground, the collider and the body; later calls find the body
        // and only lift the van again. The ground's top is at y = 0 and the van's box reaches 1 m
        // below its centre, so Drop(3) puts the centre at y = 4 and the underside 3 m up. That
        // fall takes about 0.8 s under normal gravity, well within the 1.5 s.
        SceneObject& van = car->GetSceneObject();
        if (van.GetComponent<Rigidbody>()) {
            van.GetTransform().SetPosition({0, 1.0f + height, 0});
            Simulate(1.5f);
            return;
        }
        SceneObject* ground = SceneObject::Create("Ground");
        ground->AddComponent<BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        van.AddComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 5.0f});
        van.AddComponent<Rigidbody>()->SetMass(2000.0f);
        van.GetTransform().SetPosition({0, 1.0f + height, 0});
        Simulate(1.5f);
    }

    MediationManager* ads = nullptr;
    Veltrum_SceneManager* scene = nullptr;
    Veltrum_CarController* car = nullptr;
    Veltrum_Damage* damage = nullptr;
    Button* button = nullptr;
    Veltrum_UIManager* ui = nullptr;
};

TEST_F(RepairTest, TheRepairButtonAsksForAVideoAndAWatchedOneRepairsThePlayersCar) {
    Drop(3.0f);
    ASSERT_GT(damage->Damage(), 0.0f);
    scene->activePlayerVehicle = car;
    Step();

    // A video that fails to show repairs nothing; one watched to the end does.
    AdsMediation::OverrideOutcomes({AdOutcome::FailedToShow, AdOutcome::Finished});
    // Each request uses up the next scripted outcome, so this click gets the failure and the
    // following one the finished video.
    button->onClick.Raise();
    Simulate(0.6f);
    EXPECT_GT(damage->Damage(), 0.0f);
    button->onClick.Raise();
    Step();
    EXPECT_GT(damage->Damage(), 0.0f);  // the video is still playing
    Simulate(0.6f);
    EXPECT_EQ(damage->Damage(), 0.0f);
    EXPECT_FALSE(damage->repairNow);

    // With no car at the wheel a success repairs nothing, and a disabled HUD hears no clicks.
    Drop(3.0f);
    // The repair above brought the damage to zero, so the second drop gives this check something
    // to lose.
    const float worn = damage->Damage();
    scene->activePlayerVehicle = nullptr;
    // Called directly, without a video, to test the success handler alone.
    ui->OnRepairSuccess();
    EXPECT_EQ(damage->Damage(), worn);
    ui->SetEnabled(false);
    int requests = 0;
    // Counting on the channel itself shows that the click stops at the HUD, before the ads service
    // could hear of it.
    EventChannel::Get("OnRepairRequest")->Raised.Add([&](const EventPayload&) { ++requests; });
    button->onClick.Raise();
    EXPECT_EQ(requests, 0);
}

TEST_F(RepairTest, ACollisionKnocksThePhoneOnlyWhenThePlayerWantsVibration) {
    int notices = 0;
    car->OnCollision.Add([&](const Collision&) { ++notices; });
    PlayerLocalData::SetVibration(false);
    Drop(2.0f);
    // Proves that the impact reached the car, so the empty haptics list below comes from the
    // setting and not from a missed collision.
    EXPECT_GE(notices, 1);
    EXPECT_TRUE(Haptics::Played().empty());
    EXPECT_GT(damage->Damage(), 0.0f);

    PlayerLocalData::SetVibration(true);
    Drop(2.0f);
    // The list was empty up to here, so any entry comes from this second drop.
    ASSERT_FALSE(Haptics::Played().empty());
    EXPECT_EQ(Haptics::Played().back(), HapticPreset::MediumImpact);
}

/*
 * Takes a player into the shipped van and out again, and checks what changes hands each time: the
 * character, the vehicle controller and its body, the camera, the touch buttons and the events
 * raised. The fixture builds the whole scene and records events from three sources in one list.
 * Entering starts with the door's OnInteract and needs a few frames to finish. Leaving starts with
 * the E key, which the exit watch obeys only at walking pace.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Content/EventChannel.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Template.h"
#include "engine/Input/Input.h"
#include "engine/Math/Quat.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Services/Haptics.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "game/Events/NamedEvents.h"
#include "game/Touch/TactylRig.h"
#include "game/Vehicles/EnterVehicleInteractable.h"
#include "game/Vehicles/ExitVehicleInput.h"
#include "game/Vehicles/VehicleCameraHelper.h"
#include "tests/game/PlacingMotor.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PointCharacter.h"
#include "tests/support/ReadFields.h"
#include "vehicle/Camera/Veltrum_Camera.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Engine.h"
#include "vehicle/Controller/Veltrum_SceneManager.h"
#include "vehicle/Settings/Veltrum_Settings.h"
#include "vehicle/UI/Veltrum_UIManager.h"
#include "vehicle/Wheels/Veltrum_WheelCollider.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

// Uses the door in the frame the use key goes down, as an instant interaction does.
class InstantUse : public engine::Behaviour {
public:
    // Keeps plain pointers and owns neither object; both must exist for as long as this behaviour
    // is updated.
    InstantUse(EnterVehicleInteractable* door, ICharacter* character) : _door(door), _character(character) {}

protected:
    void OnUpdate() override {
        // The key counts only in the frame it goes down, and a door that already has a character
        // is left alone, so a press made inside the van does not enter it again.
        if (engine::Input::GetKeyDown(engine::Key::E) && !_door->EnteredCharacter())
            _door->OnInteract(*_character);
    }

private:
    EnterVehicleInteractable* _door;
    ICharacter* _character;
};

// The shipped van parked on a floor, a touch rig and a player.
class EnterExitVehicleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // Made before the van, so that the scene manager is there when the van starts.
        SceneObject::Create("Cars")->AddComponent<Veltrum_SceneManager>();
        SceneObject* floor = SceneObject::Create("Floor");
        floor->AddComponent<engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
        // The box is 1 high and centred at -0.5, which puts its top at a height of 0.
        floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});

        SceneObject* rigObject = SceneObject::Create("Rig");
        rigObject->SetActive(false);
        camera = SceneObject::Create("CameraButton", &rigObject->GetTransform());
        SceneObject* useParent = SceneObject::Create("UseParent", &rigObject->GetTransform());
        useParent->AddComponent<engine::RectTransform>();
        SceneObject::Create("Use", &useParent->GetTransform());
        rig = rigObject->AddComponent<TactylRig>();
        // Only the camera and use buttons are wired, since these tests look at no other control.
        // The rig stays inactive until they are.
        testing_support::ReadFieldsIn(
            *rig,
            {{"cameraButtonGO", {{"object", "CameraButton"}}}, {"useButton", {{"object", "UseParent/Use"}}}},
            *rigObject);
        rigObject->SetActive(true);

        auto* camper = engine::Resources::Load<engine::Template>("Vehicles/Camper");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // pointers unchecked.
        ASSERT_NE(camper, nullptr);
        SceneObject* vanObject = engine::Instantiate(*camper, {0.0f, 0.6f, 0.0f}, engine::Quat::Identity());
        // The van brings its door, its exit watch with the exit point and its camera watch; the exit point
        // is turned here so that the player's heading on leaving shows.
        entry = vanObject->GetComponentInChildren<EnterVehicleInteractable>(true);
        exit = vanObject->GetComponentInChildren<ExitVehicleInput>(true);
        helper = vanObject->GetComponent<VehicleCameraHelper>();
        ASSERT_TRUE(entry && exit && exit->ExitPoint() && helper);
        exit->ExitPoint()->SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
        van = vanObject->GetComponent<Veltrum_CarController>();

        SceneObject* playerObject = SceneObject::Create("Player");
        motor = playerObject->AddComponent<PlacingMotor>();
        player = playerObject->AddComponent<testing_support::PointCharacter>();
        player->GetTransform().SetPosition({-4.0f, 1.0f, 0.0f});

        using engine::EventChannel;
        // All three listeners append to the same list, so a test can check the order of events
        // across their sources as well as their number.
        EventChannel::Get(NamedEvents::OnVehicleEnter)->Raised.Add([this](auto&) {
            events.push_back("enter");
        });
        EventChannel::Get(NamedEvents::OnVehicleExit)->Raised.Add([this](auto&) {
            events.push_back("exit");
        });
        helper->CameraChanged.Add(
            [this](bool interior) { events.push_back(interior ? "interior" : "exterior"); });
    }

    void PressE() {
        engine::Input::InjectKey(engine::Key::E, true);
        Step();
        engine::Input::InjectKey(engine::Key::E, false);
        Step();
    }
    // Searches inactive children too, because the camera's object is switched off while nobody
    // drives.
    Veltrum_Camera* VehicleCamera() const {
        return van->GetSceneObject().GetComponentInChildren<Veltrum_Camera>(true);
    }
    // One disabled wheel is enough for false, so a true result vouches for the whole set.
    bool WheelsOn() const {
        for (const Veltrum_WheelCollider* w : van->AllWheelColliders())
            if (!w->Enabled()) return false;
        return true;
    }
    // Drives at a steady signed speed, read as the car reports it.
    void HoldSpeed(float kmh) {
        // Dividing by 3.6 turns km/h into metres per second: 2.7 becomes 0.75, and -2.7 gives the
        // same pace backwards. The velocity is set once and physics changes it from then on, so
        // callers repeat this before each step.
        van->GetComponent<engine::Rigidbody>()->SetVelocity(van->GetTransform().Forward() * (kmh / 3.6f));
    }

    SceneObject* camera = nullptr;
    TactylRig* rig = nullptr;
    Veltrum_CarController* van = nullptr;
    EnterVehicleInteractable* entry = nullptr;
    ExitVehicleInput* exit = nullptr;
    VehicleCameraHelper* helper = nullptr;
    testing_support::PointCharacter* player = nullptr;
    PlacingMotor* motor = nullptr;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(EnterExitVehicleTest, SavedSettingsMapToTheVehicleControllersModesAndWalkingPaceIsThreeKmhEitherWay) {
    using T = Veltrum_Settings::TransmissionType;
    using M = Veltrum_Settings::MobileController;
    EXPECT_EQ(EnterVehicleInteractable::TransmissionFor(0), T::Automatic);
    EXPECT_EQ(EnterVehicleInteractable::TransmissionFor(1), T::Automatic_DNRP);
    // The position in this array is the saved number, so 3 stands for the joystick. Reordering the
    // mapping would change what existing settings mean.
    const M controls[] = {M::SteeringWheel, M::TouchScreen, M::Gyro, M::Joystick};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(EnterVehicleInteractable::ControlFor(i), controls[i]) << i;
    // Walking pace is 3 km/h either way, inclusive.
    for (const float kmh : {0.0f, 3.0f, -3.0f}) EXPECT_TRUE(ExitVehicleInput::IsWalkingPace(kmh)) << kmh;
    // Just past the limit on both sides, where the exit must be refused.
    for (const float kmh : {3.01f, -3.01f}) EXPECT_FALSE(ExitVehicleInput::IsWalkingPace(kmh)) << kmh;
}

TEST_F(EnterExitVehicleTest, AVanNobodyEntersIsFrozenAfterASecondAndAHalf) {
    // 1.4 s and then 0.2 s more put the two checks at 1.4 and 1.6 s, on either side of the 1.5 s
    // limit.
    Simulate(1.4f);
    EXPECT_FALSE(van->Rigid()->IsKinematic());
    Simulate(0.2f);
    EXPECT_TRUE(van->Rigid()->IsKinematic());
    EXPECT_FALSE(WheelsOn());
}

TEST_F(EnterExitVehicleTest, EnteringTakesThreeFramesAndAnInstantPressDoesNotGetStraightOut) {
    // Saved before the door is used, because entering copies the choices into the vehicle
    // settings. The values differ from 0 so that a mapping left out would show.
    PlayerLocalData::SetSelectedTransmission(1);
    PlayerLocalData::SetSelectedControl(3);
    PlayerLocalData::SetVibration(true);
    Simulate(2.0f);  // parked and frozen
    // Chosen while the van is idle, so that the camera watch has an interior view to report on
    // entry.
    VehicleCamera()->SetCameraMode(Veltrum_Camera::CameraMode::FPS);

    // The press that uses the door is the exit key too: it is still "pressed this frame" when the exit
    // watch runs at the end of that frame.
    SceneObject::Create("Use")->AddComponent<InstantUse>(entry, player);
    engine::Input::InjectKey(engine::Key::E, true);
    Step();
    // The checks from here to the next step hold after the very frame of the press: settings,
    // active vehicle, hidden player, controller, wheels and camera button.
    ASSERT_EQ(entry->EnteredCharacter(), player);
    EXPECT_EQ(Veltrum_Settings::Instance().transmissionType,
              Veltrum_Settings::TransmissionType::Automatic_DNRP);
    EXPECT_EQ(Veltrum_Settings::Instance().mobileController, Veltrum_Settings::MobileController::Joystick);
    EXPECT_EQ(Veltrum_SceneManager::Instance()->activePlayerVehicle.Get(), van);
    EXPECT_FALSE(player->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(van->Enabled());
    EXPECT_TRUE(WheelsOn());
    EXPECT_TRUE(rig->CameraButtonEnabled());
    // Three more frames complete the entry. The key stays down through them, which must not count
    // as a new press to get out.
    Step(3);
    engine::Input::InjectKey(engine::Key::E, false);
    EXPECT_FALSE(van->Rigid()->IsKinematic());
    EXPECT_TRUE(VehicleCamera()->GetSceneObject().ActiveSelf());
    // Exactly one light impact: vibration is switched on in the settings, and entering plays it
    // once.
    EXPECT_EQ(engine::Haptics::Played(),
              std::vector<engine::HapticPreset>{engine::HapticPreset::LightImpact});
    EXPECT_TRUE(exit->IsDriving());
    // No "exit" follows, which shows that the press that opened the door did not also lead back
    // out.
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "interior"}));
}

TEST_F(EnterExitVehicleTest, LeavingWorksAtWalkingPaceEitherWayAndPutsThePlayerAtTheExitPoint) {
    struct Case {
        float kmh;
        bool leaves;
    };
    // The speeds keep some distance from the limit of 3, since the van's speed can drift a little
    // in the step that reads the key. The refused cases come first and leave the player inside, so
    // the door is used only for the first case and again for the last.
    for (const Case c : {Case{3.4f, false}, Case{-3.4f, false}, Case{2.7f, true}, Case{-2.7f, true}}) {
        if (!exit->IsDriving()) {
            entry->OnInteract(*player);
            // One frame more than the three that entering takes.
            Step(4);
        }
        // The speed the car reports is what counts: set it through the body until it reads right.
        van->Rigid()->SetIsKinematic(false);
        // Magnitudes are compared, so the direction of travel does not matter. At -3.4, for
        // example, a reading of 3.39 or -3.39 ends the loop, and after 30 frames it gives up.
        for (int i = 0; i < 30 && std::fabs(std::fabs(van->speed()) - std::fabs(c.kmh)) > 0.02f; ++i) {
            HoldSpeed(c.kmh);
            Step();
        }
        // The last step may have changed the velocity, so it is set again right before the press.
        HoldSpeed(c.kmh);
        engine::Input::InjectKey(engine::Key::E, true);
        Step();
        engine::Input::InjectKey(engine::Key::E, false);
        const float speed = std::fabs(van->speed());
        // Confirms that the measured speed fell on the side the case was written for. The branch
        // below follows the measurement and not the table.
        EXPECT_EQ(speed <= 3.0f, c.leaves) << c.kmh << " read " << van->speed();
        if (speed > 3.0f) {
            EXPECT_TRUE(exit->IsDriving()) << c.kmh << " read " << van->speed();
            // Too fast to get out, so the use button is hidden as well.
            EXPECT_FALSE(rig->UseButtonEnabled()) << c.kmh;
            continue;
        }
        ASSERT_FALSE(exit->IsDriving()) << c.kmh << " read " << van->speed();
        EXPECT_TRUE(player->GetSceneObject().ActiveSelf());
        const engine::Transform& point = *exit->ExitPoint();
        // Within a thousandth of a unit of the exit point. The dot product below allows the
        // heading to be off by about 2.6 degrees.
        EXPECT_LT(glm::distance(player->GetTransform().Position(), point.Position()), 1e-3f);
        EXPECT_GT(glm::dot(player->GetTransform().Forward(), point.Forward()), 0.999f);
        EXPECT_FALSE(rig->CameraButtonEnabled());
        // Leaving freezes the body within the frame of the press, without the wait that a van
        // nobody enters goes through.
        EXPECT_TRUE(van->Rigid()->IsKinematic());
        EXPECT_FALSE(van->Enabled());
        EXPECT_FALSE(VehicleCamera()->GetSceneObject().ActiveSelf());
        EXPECT_EQ(Veltrum_SceneManager::Instance()->activePlayerVehicle.Get(), nullptr);
        EXPECT_EQ(events.back(), "exit");
        // A second request is harmless.
        exit->ExitVehicle();
    }
}

/*
 * Seats the player in the van and, if nobody gets in soon after the start, freezes it where it
 * stands. OnInteract records the character and starts Enter, which applies the saved controls,
 * hands the car to ExitVehicleInput, swaps the on-screen controls and the character for the
 * driving ones, and then waits twice for the end of a frame before it reports the entry finished.
 * ParkWhenUnused runs beside it and backs off once a character is recorded. The getters at the end
 * find their objects on first use and keep them.
 */
#include "game/Vehicles/EnterVehicleInteractable.h"

#include "character/Character/ICharacter.h"
#include "engine/Content/Localization.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Rendering/Camera.h"
#include "engine/Services/Haptics.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "game/Events/NamedEvents.h"
#include "game/Touch/TactylRig.h"
#include "game/Vehicles/ExitVehicleInput.h"
#include "game/Vehicles/VehicleCameraHelper.h"
#include "game/Vehicles/VehicleLookups.h"
#include "vehicle/Audio/Veltrum_Audio.h"
#include "vehicle/Camera/Veltrum_Camera.h"
#include "vehicle/Controller/Veltrum.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Engine.h"
#include "vehicle/Controller/Veltrum_SceneManager.h"
#include "vehicle/UI/Veltrum_UIManager.h"
#include "vehicle/Wheels/Veltrum_WheelCollider.h"

CAMPER_REGISTER_TYPE(EnterVehicleInteractable)

CAMPER_DEFINE_FIELDS(EnterVehicleInteractable)

Veltrum_Settings::TransmissionType EnterVehicleInteractable::TransmissionFor(int savedTransmission) {
    // Only 1 picks Automatic_DNRP; 0 or any unexpected number gives Automatic.
    return savedTransmission == 1 ? Veltrum_Settings::TransmissionType::Automatic_DNRP
                                  : Veltrum_Settings::TransmissionType::Automatic;
}

Veltrum_Settings::MobileController EnterVehicleInteractable::ControlFor(int savedControl) {
    using Mode = Veltrum_Settings::MobileController;
    switch (savedControl) {
        case 1:
            return Mode::TouchScreen;
        case 2:
            return Mode::Gyro;
        case 3:
            return Mode::Joystick;
        // 0 lands here, and so does a number outside the cases such as 7, so each saved value
        // yields a mode.
        default:
            return Mode::SteeringWheel;
    }
}

// Meant to run once per object: a second pass would look up the already translated text as if it
// were a term.
void EnterVehicleInteractable::OnCreate() {
    SetTranslateDescription(false);
    // The fields hold the terms; what the prompt shows is their text.
    SetTitle(engine::Localization::Translate(Title()));
    SetDescription(engine::Localization::Translate(Description()));
}

void EnterVehicleInteractable::OnStart() {
    StartRoutine(ParkWhenUnused());
}

engine::Routine EnterVehicleInteractable::ParkWhenUnused() {
    engine::EventChannel::Get(_onVehicleEnterScriptableEvent, NamedEvents::OnVehicleEnter);
    if (Veltrum_Audio* sound = EngineSound()) sound->SetEnabled(false);
    co_await engine::Seconds(PARK_FREEZE_DELAY);
    // OnInteract sets both fields before it starts Enter, so a player who gets in 1.0 seconds
    // after the start is seen here at 1.5, and the van is not frozen under them.
    if (_characterInterface && _character) co_return;
    SetWheelCollidersEnabled(false);
    if (Veltrum_CarController* car = CarController())
        if (engine::Rigidbody* body = car->Rigid()) body->SetIsKinematic(true);
}

void EnterVehicleInteractable::OnInteract(ICharacter& character) {
    Interactable::OnInteract(character);
    _characterInterface = &character;
    _character = &character.AsBehaviour();
    StartRoutine(Enter());
}

engine::Routine EnterVehicleInteractable::Enter() {
    Veltrum_CarController* car = CarController();
    ICharacter* character = _characterInterface;
    // Leaves before any setting, control or object has been changed.
    if (!car || !character) co_return;
    Veltrum_Settings& settings = Veltrum_Settings::Instance();
    settings.transmissionType = TransmissionFor(PlayerLocalData::GetSelectedTransmission());
    Veltrum::SetAutomaticGear(car, settings.transmissionType);
    settings.mobileController = ControlFor(PlayerLocalData::GetSelectedControl());
    // Initialize gives the exit watch its car but marks the entry unfinished, so the watch holds
    // off until OnEntryFinished at the end of this routine.
    if (ExitVehicleInput* exit = Exit()) exit->Initialize(car, character, EngineSound());
    if (Veltrum_Audio* sound = EngineSound()) sound->SetEnabled(true);
    Veltrum::RegisterPlayerVehicle(car);
    Veltrum_Camera* camera = CarCamera();
    if (camera) camera->SetTarget(car);
    if (engine::EventChannel* entered =
            engine::EventChannel::Get(_onVehicleEnterScriptableEvent, NamedEvents::OnVehicleEnter))
        entered->Raise();
    if (Veltrum_UIManager* hud =
            _vehicleHUD ? _vehicleHUD.Get() : (_vehicleHUD = VehicleLookups::VehicleHUD()).Get())
        hud->GetSceneObject().SetActive(true);
    if (TactylRig* rig = TactylInputRig()) {
        // The order matters. The change of sprite leaves the use button switched on,
        // DisableRig(false) hides the walking controls but not that button, and the camera button,
        // hidden along with them, can only be switched on afterwards.
        rig->ChangeUseButtonSprite_ExitCar();
        rig->DisableRig(false);
        rig->EnableCameraButton();
    }
    // Undoes the parking in two steps: the wheels come back while a parked body is still
    // kinematic, and the body is released only after the wait below, so physics does not take hold
    // of a van without wheels.
    SetWheelCollidersEnabled(true);
    character->GetSceneObject().SetActive(false);
    car->SetEnabled(true);
    // The helper is told the camera's current mode, or TPS when there is no camera to ask.
    if (auto* helper = car->GetSceneObject().GetComponent<VehicleCameraHelper>())
        helper->OnChangedCamera(camera ? camera->cameraMode() : Veltrum_Camera::CameraMode::TPS);
    if (Veltrum_Engine* engine = car->Engine()) engine->StartEngine();
    co_await engine::EndOfFrame{};

    if (engine::Rigidbody* body = car->Rigid()) body->SetIsKinematic(false);
    if (camera) {
        camera->GetSceneObject().SetActive(true);
        if (Veltrum_SceneManager* cars = Veltrum_SceneManager::Instance())
            if (engine::Camera* view = camera->actualCamera()) cars->activePlayerCamera = view;
    }
    co_await engine::EndOfFrame{};

    // Comes after the body is released and the camera is on, so whatever is bound to it runs with
    // the van ready to drive. The exit watch is let go only after that.
    onInteract.Invoke();
    if (PlayerLocalData::GetVibration()) engine::Haptics::Play(engine::HapticPreset::LightImpact);
    if (ExitVehicleInput* exit = Exit()) exit->OnEntryFinished();
}

TactylRig* EnterVehicleInteractable::TactylInputRig() {
    if (!_touchRig) _touchRig = VehicleLookups::TouchRig();
    return _touchRig.Get();
}

// Searches upwards, since this component sits on or below the car. The search is repeated only
// while the reference is empty, and Exit and EngineSound, which search below the car, give null
// without one.
Veltrum_CarController* EnterVehicleInteractable::CarController() {
    if (!_carController) _carController = GetSceneObject().GetComponentInParent<Veltrum_CarController>(true);
    return _carController.Get();
}

Veltrum_Camera* EnterVehicleInteractable::CarCamera() {
    if (!_carCamera) _carCamera = VehicleLookups::VehicleCamera();
    return _carCamera.Get();
}

ExitVehicleInput* EnterVehicleInteractable::Exit() {
    if (!_exitVehicleInput)
        if (Veltrum_CarController* car = CarController())
            _exitVehicleInput = car->GetSceneObject().GetComponentInChildren<ExitVehicleInput>(true);
    return _exitVehicleInput.Get();
}

Veltrum_Audio* EnterVehicleInteractable::EngineSound() {
    if (!_engineSound)
        if (Veltrum_CarController* car = CarController())
            _engineSound = car->GetSceneObject().GetComponentInChildren<Veltrum_Audio>(true);
    return _engineSound.Get();
}

void EnterVehicleInteractable::SetWheelCollidersEnabled(bool enabled) {
    if (Veltrum_CarController* car = CarController())
        for (Veltrum_WheelCollider* wheel : car->AllWheelColliders()) wheel->SetEnabled(enabled);
}

/*
 * Lets the player out of the van and undoes what entering set up. Initialize receives the car and
 * character, OnEntryFinished opens the way out, and from then on WatchExit checks at the end of
 * each frame whether the van is slow enough to offer the exit. ExitVehicle brings the character
 * back, shuts the van down, restores the walking controls and clears the references. The car
 * reference doubles as the driving state, so the watch idles until the next Initialize.
 */
#include "game/Vehicles/ExitVehicleInput.h"

#include "character/Character/ICharacter.h"
#include "character/Movement/IMotorCC.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"
#include "engine/Input/Input.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Services/Haptics.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "game/Events/NamedEvents.h"
#include "game/Touch/TactylRig.h"
#include "game/Vehicles/VehicleLookups.h"
#include "vehicle/Audio/Veltrum_Audio.h"
#include "vehicle/Camera/Veltrum_Camera.h"
#include "vehicle/Controller/Veltrum.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Engine.h"
#include "vehicle/UI/Veltrum_UIManager.h"
#include "vehicle/Wheels/Veltrum_WheelCollider.h"

CAMPER_REGISTER_TYPE(ExitVehicleInput)

CAMPER_DEFINE_FIELDS(ExitVehicleInput)

void ExitVehicleInput::Initialize(Veltrum_CarController* carController, ICharacter* character,
                                  Veltrum_Audio* engineSound) {
    _carController = carController;
    _characterInterface = character;
    _character = character ? &character->AsBehaviour() : nullptr;
    _engineSound = engineSound;
    // A raw interface pointer cannot tell that its object is gone, so _motorCc is kept beside it
    // and is what ExitVehicle tests before the teleport.
    _motorInterface = character ? character->GetCC<IMotorCC>() : nullptr;
    _motorCc = _motorInterface ? &_motorInterface->AsBehaviour() : nullptr;
    _entryFinished = false;
}

void ExitVehicleInput::OnEntryFinished() {
    _entryFinished = true;
    // WatchExit acts only in a later frame: with the entry finished in frame 120, the first key
    // press that can lead out is one in frame 121.
    _entryFinishedFrame = engine::Time::FrameCount();
}

bool ExitVehicleInput::IsDriving() const {
    // True from Initialize on, so also during the last frames of the entry, until ExitVehicle
    // clears the car.
    return static_cast<bool>(_carController);
}

ICharacter* ExitVehicleInput::Character() const {
    return _character ? _characterInterface : nullptr;
}

// A camera, HUD or rig given through these setters spares the lookup; after a null, the next use
// looks it up again.
void ExitVehicleInput::SetCarCamera(Veltrum_Camera* camera) {
    _carCamera = camera;
}
void ExitVehicleInput::SetVehicleHUD(Veltrum_UIManager* hud) {
    _vehicleHUD = hud;
}
void ExitVehicleInput::SetTouchRig(TactylRig* rig) {
    _touchRig = rig;
}

Veltrum_Camera* ExitVehicleInput::CarCamera() {
    if (!_carCamera) _carCamera = VehicleLookups::VehicleCamera();
    return _carCamera.Get();
}

Veltrum_UIManager* ExitVehicleInput::VehicleHUD() {
    if (!_vehicleHUD) _vehicleHUD = VehicleLookups::VehicleHUD();
    return _vehicleHUD.Get();
}

TactylRig* ExitVehicleInput::TouchRig() {
    if (!_touchRig) _touchRig = VehicleLookups::TouchRig();
    return _touchRig.Get();
}

void ExitVehicleInput::OnEnable() {
    // A routine outlives a disable: one watch at a time.
    if (_watch) StopRoutine(_watch);
    _watch = StartRoutine(WatchExit());
}

engine::Routine ExitVehicleInput::WatchExit() {
    for (;;) {
        // The wait comes first so that the continue below also passes through it; without it the
        // loop would spin inside one frame while nobody drives.
        co_await engine::EndOfFrame{};
        Veltrum_CarController* car = _carController.Get();
        TactylRig* rig = car ? TouchRig() : nullptr;
        if (!car || !rig || !_entryFinished || engine::Time::FrameCount() <= _entryFinishedFrame) continue;
        const bool slow = IsWalkingPace(car->speed());
        const bool shown = rig->UseButtonEnabled();
        // The button is switched only when its state and the pace disagree, so it is not set again
        // every frame.
        if (!shown && slow) rig->EnableUseButton();
        if (shown && !slow) rig->DisableUseButton();
        if (slow && engine::Input::GetKeyDown(engine::Key::E)) ExitVehicle();
    }
}

void ExitVehicleInput::ExitVehicle() {
    ICharacter* character = Character();
    Veltrum_CarController* car = _carController.Get();
    // After an exit both are cleared, so a second call stops here and changes nothing.
    if (!character || !car) return;
    // Switched on before the teleport, so the motor moves an active character. Without an exit
    // point or motor the character reappears at its own position.
    character->GetSceneObject().SetActive(true);
    if (engine::Transform* point = exitTheCarPoint.Get(); point && _motorCc)
        _motorInterface->Teleport(point->Position(), point->Rotation(), false);
    if (Veltrum_Engine* engine = car->Engine()) engine->StopEngine();
    car->SetEnabled(false);
    if (Veltrum_Audio* sound = _engineSound.Get()) sound->SetEnabled(false);
    if (engine::Rigidbody* body = car->Rigid()) body->SetIsKinematic(true);
    if (Veltrum_Camera* camera = CarCamera()) camera->GetSceneObject().SetActive(false);
    for (Veltrum_WheelCollider* wheel : car->AllWheelColliders()) wheel->SetEnabled(true);
    // Raised while the car and character are still set, so listeners can still ask for Character()
    // and find IsDriving() true.
    if (engine::EventChannel* left =
            engine::EventChannel::Get(_onVehicleExitScriptableEvent, NamedEvents::OnVehicleExit))
        left->Raise();
    if (Veltrum_UIManager* hud = VehicleHUD()) hud->GetSceneObject().SetActive(false);
    if (TactylRig* rig = TouchRig()) {
        // EnableRig switches the camera button on with the rest, so it has to be hidden after it.
        // The use button needs no flag here, because the change back to the hand sprite leaves it
        // on.
        rig->EnableRig(false);
        rig->DisableCameraButton();
        rig->ChangeUseButtonSprite_Hand();
    }
    Veltrum::DeRegisterPlayerVehicle();
    _character = nullptr;
    _characterInterface = nullptr;
    _carController = nullptr;
    _entryFinished = false;
    // Runs after the references are cleared, so handlers bound here already find IsDriving()
    // false.
    onInteract.Invoke();
    if (PlayerLocalData::GetVibration()) engine::Haptics::Play(engine::HapticPreset::LightImpact);
}

#pragma once

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/EventChannel.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"
#include "survival/Interaction/Interactable.h"
#include "vehicle/Settings/Veltrum_Settings.h"

class ExitVehicleInput;
class TactylRig;
class Veltrum_Audio;
class Veltrum_Camera;
class Veltrum_CarController;
class Veltrum_UIManager;

// The van's door: using it puts the player at the wheel under their saved transmission and touch-control
// mode, over three frames. A van nobody gets into in its first seconds is parked frozen.
class EnterVehicleInteractable final : public Interactable {
    CAMPER_FIELDS(EnterVehicleInteractable, Interactable, onInteract, _onVehicleEnterScriptableEvent)

public:
    // Seconds after the scene starts at which an unused van is frozen where it stands.
    static constexpr float PARK_FREEZE_DELAY = 1.5f;

    void OnInteract(ICharacter& character) override;

    static Veltrum_Settings::TransmissionType TransmissionFor(int savedTransmission);
    static Veltrum_Settings::MobileController ControlFor(int savedControl);

    TactylRig* TactylInputRig();
    Veltrum_CarController* CarController();
    ICharacter* EnteredCharacter() const { return _characterInterface; }

    engine::DesignerEvent onInteract;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine ParkWhenUnused();
    engine::Routine Enter();
    Veltrum_Camera* CarCamera();
    ExitVehicleInput* Exit();
    Veltrum_Audio* EngineSound();
    void SetWheelCollidersEnabled(bool enabled);

    engine::Ref<engine::EventChannel> _onVehicleEnterScriptableEvent;

    engine::Ref<engine::Behaviour> _character;
    ICharacter* _characterInterface = nullptr;
    engine::Ref<Veltrum_CarController> _carController;
    engine::Ref<Veltrum_Camera> _carCamera;
    engine::Ref<Veltrum_UIManager> _vehicleHUD;
    engine::Ref<TactylRig> _touchRig;
    engine::Ref<ExitVehicleInput> _exitVehicleInput;
    engine::Ref<Veltrum_Audio> _engineSound;
};

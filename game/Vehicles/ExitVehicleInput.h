#pragma once

#include <cmath>
#include <cstdint>

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/EventChannel.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"

class ICharacter;
class IMotorCC;
class TactylRig;
class Veltrum_Audio;
class Veltrum_Camera;
class Veltrum_CarController;
class Veltrum_UIManager;

// Takes the driver out of the van: watched at the end of every frame, the use key at walking pace
// (3 km/h or less, either way) puts the character back at the exit point and parks the van.
class ExitVehicleInput final : public engine::Behaviour {
    CAMPER_FIELDS(ExitVehicleInput, engine::Behaviour, onInteract, exitTheCarPoint,
                  _onVehicleExitScriptableEvent)

public:
    // Kilometres an hour at or below which the driver may get out.
    static constexpr float MAX_EXIT_SPEED = 3.0f;
    // Signed kilometres an hour: backwards counts the same as forwards.
    static bool IsWalkingPace(float speed) { return std::fabs(speed) <= MAX_EXIT_SPEED; }

    // The driver gets in: the watch starts looking for the exit once the entry has finished.
    void Initialize(Veltrum_CarController* carController, ICharacter* character, Veltrum_Audio* engineSound);
    // The entry has run its last frame; until then the press that got the driver in cannot get them out.
    void OnEntryFinished();
    // Nothing without a driver and a car.
    void ExitVehicle();

    bool IsDriving() const;
    ICharacter* Character() const;
    engine::Transform* ExitPoint() const { return exitTheCarPoint.Get(); }

    void SetCarCamera(Veltrum_Camera* camera);
    void SetVehicleHUD(Veltrum_UIManager* hud);
    void SetTouchRig(TactylRig* rig);

    engine::DesignerEvent onInteract;

protected:
    void OnEnable() override;

private:
    engine::Routine WatchExit();
    Veltrum_Camera* CarCamera();
    Veltrum_UIManager* VehicleHUD();
    TactylRig* TouchRig();

    // Where the driver stands after getting out; also the player's saved pose while driving.
    engine::Ref<engine::Transform> exitTheCarPoint;
    engine::Ref<engine::EventChannel> _onVehicleExitScriptableEvent;

    engine::Ref<engine::Behaviour> _character;
    ICharacter* _characterInterface = nullptr;
    engine::Ref<Veltrum_CarController> _carController;
    engine::Ref<Veltrum_Audio> _engineSound;
    engine::Ref<engine::Behaviour> _motorCc;
    IMotorCC* _motorInterface = nullptr;
    engine::Ref<Veltrum_Camera> _carCamera;
    engine::Ref<Veltrum_UIManager> _vehicleHUD;
    engine::Ref<TactylRig> _touchRig;
    bool _entryFinished = false;
    // The frame the entry finished in: a press in that frame got the driver in.
    uint64_t _entryFinishedFrame = 0;
    engine::RoutineHandle _watch;
};

#pragma once

#include "engine/Math/Types.h"
#include "vehicle/Settings/Veltrum_Settings.h"

class Veltrum_CarController;

// The vehicle controller's entry points for the rest of the game.
class Veltrum {
public:
    // Puts the car at the pose at once; with `resetVelocity` it arrives at rest.
    static void Transport(Veltrum_CarController* car, const engine::Vector3& position,
                          const engine::Quaternion& rotation, bool resetVelocity = true);
    // The player's car in the scene, or none.
    static void RegisterPlayerVehicle(Veltrum_CarController* car);
    static void DeRegisterPlayerVehicle();
    // Whether the car takes the player's inputs.
    static void SetControl(Veltrum_CarController* car, bool canControl);
    static void SetMobileController(Veltrum_Settings::MobileController mode);
    // The car's gearbox becomes that kind of box; nothing for a car without one.
    static void SetAutomaticGear(Veltrum_CarController* car, Veltrum_Settings::TransmissionType type);
    // The driving behaviour the player picked, kept in the settings; a negative index is ignored.
    static void SetBehavior(int index);
    // A copy of the car at the pose, taken as the player's car when asked, with or without the
    // player's control, its engine running or off from its first step.
    static Veltrum_CarController* SpawnTullmere(const Veltrum_CarController& car,
                                                const engine::Vector3& position,
                                                const engine::Quaternion& rotation,
                                                bool registerAsPlayerVehicle, bool setControl,
                                                bool engineRunning);
};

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
};

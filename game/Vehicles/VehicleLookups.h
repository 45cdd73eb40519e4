#pragma once

class Veltrum_Camera;
class Veltrum_UIManager;
class TactylRig;

// Scene-wide parts the van's entry and exit reach for, inactive ones included.
namespace VehicleLookups {
// The vehicle camera behind the scene's active player camera; null while there is none.
Veltrum_Camera* ActivePlayerCamera();
// That one, or else the scene's first vehicle camera.
Veltrum_Camera* VehicleCamera();
Veltrum_UIManager* VehicleHUD();
TactylRig* TouchRig();
}  // namespace VehicleLookups

#pragma once

#include "engine/Content/Variable.h"
#include "engine/Core/Event.h"

class Veltrum_CarController;

// The vehicle controller's own notices. The car the player drives now is also published into the
// named variable "ActivePlayerVehicle", which scene bindings read.
class Veltrum_Events {
public:
    static constexpr const char* ACTIVE_PLAYER_VEHICLE = "ActivePlayerVehicle";

    static engine::Event<Veltrum_CarController*>& OnVehicleChangedToVehicle();
    // Tells the subscribers, then writes the car's object into the variable.
    static void Event_OnVehicleChangedToVehicle(Veltrum_CarController* car);
    // The variable, found by its name on first use; null only when the resource is of another type.
    static engine::ObjectVariable* ActivePlayerVehicleVariable();
};

/*
 * Announces a change of the player's car in two ways, by raising an event and by writing the car's
 * scene object into a named variable. The event and the cached variable sit together in one engine
 * service, which every function here goes through.
 */
#include "vehicle/Controller/Veltrum_Events.h"

#include "engine/Core/Runtime.h"
#include "vehicle/Controller/Veltrum_CarController.h"

namespace {

struct Held {
    engine::Event<Veltrum_CarController*> changed;
    engine::Ref<engine::ObjectVariable> variable;
};

Held& State() {
    return engine::Service<Held>();
}

}  // namespace

engine::Event<Veltrum_CarController*>& Veltrum_Events::OnVehicleChangedToVehicle() {
    return State().changed;
}

engine::ObjectVariable* Veltrum_Events::ActivePlayerVehicleVariable() {
    Held& held = State();
    // An empty reference is looked up again on each call, so a failed find is not remembered.
    if (!held.variable) held.variable = engine::ObjectVariable::Get(ACTIVE_PLAYER_VEHICLE);
    return held.variable.Get();
}

void Veltrum_Events::Event_OnVehicleChangedToVehicle(Veltrum_CarController* car) {
    State().changed.Raise(car);
    // A null car writes an empty reference, which clears the variable.
    if (engine::ObjectVariable* variable = ActivePlayerVehicleVariable())
        variable->SetValue(car ? engine::Ref<engine::Object>(&car->GetSceneObject())
                               : engine::Ref<engine::Object>());
}

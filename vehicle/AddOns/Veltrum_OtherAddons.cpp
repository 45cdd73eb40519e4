/*
 * Finds the car's optional parts on demand. Each getter passes its own reference to Find, which
 * fills it on a successful search and returns the held part from then on; the references are
 * mutable so that const getters can fill them.
 */
#include "vehicle/AddOns/Veltrum_OtherAddons.h"

#include "engine/Content/TypeRegistry.h"
#include "vehicle/AddOns/Veltrum_AI.h"
#include "vehicle/AddOns/Veltrum_Exhausts.h"
#include "vehicle/AddOns/Veltrum_FuelTank.h"
#include "vehicle/AddOns/Veltrum_Nos.h"
#include "vehicle/AddOns/Veltrum_WheelBlur.h"
#include "vehicle/Controller/Veltrum_CarController.h"

CAMPER_REGISTER_TYPE(Veltrum_OtherAddons)

template <class T>
T* Veltrum_OtherAddons::Find(engine::Ref<T>& held) const {
    // A part that was not found leaves its reference empty, so it is searched for again on each
    // call and one added later is picked up.
    if (!held) {
        const engine::Behaviour* root = CarController();
        // The search covers the whole car when there is a controller, and otherwise only what lies
        // under this component.
        held = root ? root->GetComponentInChildren<T>(true) : GetComponentInChildren<T>(true);
    }
    return held.Get();
}

Veltrum_FuelTank* Veltrum_OtherAddons::FuelTank() const {
    return Find(_fuelTank);
}
Veltrum_Exhausts* Veltrum_OtherAddons::Exhausts() const {
    return Find(_exhausts);
}
Veltrum_Nos* Veltrum_OtherAddons::Nos() const {
    return Find(_nos);
}
Veltrum_WheelBlur* Veltrum_OtherAddons::WheelBlur() const {
    return Find(_wheelBlur);
}
Veltrum_AI* Veltrum_OtherAddons::AI() const {
    return Find(_ai);
}

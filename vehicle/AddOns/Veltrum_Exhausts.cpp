/*
 * Both lookups search the hierarchy on each call and cache nothing; one starts at the car's
 * controller, the other at this component.
 */
#include "vehicle/AddOns/Veltrum_Exhausts.h"

#include "engine/Content/TypeRegistry.h"
#include "vehicle/AddOns/Veltrum_Exhaust.h"
#include "vehicle/Controller/Veltrum_CarController.h"

CAMPER_REGISTER_TYPE(Veltrum_Exhausts)

std::vector<Veltrum_Exhaust*> Veltrum_Exhausts::Exhaust() const {
    if (const Veltrum_CarController* car = CarController())
        return car->GetComponentsInChildren<Veltrum_Exhaust>(true);
    // Without a controller the result is empty; this component's own children are not searched
    // instead.
    return {};
}

std::vector<Veltrum_Exhaust*> Veltrum_Exhausts::GetAllExhausts() const {
    return GetComponentsInChildren<Veltrum_Exhaust>(true);
}

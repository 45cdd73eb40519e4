#include "vehicle/AddOns/Veltrum_OtherAddons.h"

#include "engine/Content/TypeRegistry.h"
#include "vehicle/AddOns/Veltrum_FuelTank.h"
#include "vehicle/Controller/Veltrum_CarController.h"

CAMPER_REGISTER_TYPE(Veltrum_OtherAddons)

Veltrum_FuelTank* Veltrum_OtherAddons::FuelTank() const {
    if (!_fuelTank) {
        const engine::Behaviour* root = CarController();
        _fuelTank = root ? root->GetComponentInChildren<Veltrum_FuelTank>(true)
                         : GetComponentInChildren<Veltrum_FuelTank>(true);
    }
    return _fuelTank.Get();
}

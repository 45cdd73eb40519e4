#pragma once

#include "engine/Core/Ref.h"
#include "vehicle/Controller/Veltrum_Component.h"

class Veltrum_FuelTank;

// The car's optional parts, each found among the car's objects on first use; null where the car has
// none.
class Veltrum_OtherAddons final : public Veltrum_Component {
public:
    Veltrum_FuelTank* FuelTank() const;

private:
    mutable engine::Ref<Veltrum_FuelTank> _fuelTank;
};

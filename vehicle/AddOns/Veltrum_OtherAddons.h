#pragma once

#include "engine/Core/Ref.h"
#include "vehicle/Controller/Veltrum_Component.h"

class Veltrum_AI;
class Veltrum_Exhausts;
class Veltrum_FuelTank;
class Veltrum_Nos;
class Veltrum_WheelBlur;

// The car's optional parts, each found among the car's objects on first use; null where the car has
// none.
class Veltrum_OtherAddons final : public Veltrum_Component {
public:
    Veltrum_FuelTank* FuelTank() const;
    Veltrum_Exhausts* Exhausts() const;
    Veltrum_Nos* Nos() const;
    Veltrum_WheelBlur* WheelBlur() const;
    Veltrum_AI* AI() const;

private:
    template <class T>
    T* Find(engine::Ref<T>& held) const;

    mutable engine::Ref<Veltrum_FuelTank> _fuelTank;
    mutable engine::Ref<Veltrum_Exhausts> _exhausts;
    mutable engine::Ref<Veltrum_Nos> _nos;
    mutable engine::Ref<Veltrum_WheelBlur> _wheelBlur;
    mutable engine::Ref<Veltrum_AI> _ai;
};

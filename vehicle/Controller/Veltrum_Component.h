#pragma once

#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"

class Veltrum_CarController;

// The base of a vehicle's parts: each finds the car above it once, when it is made, and then follows
// the usual life cycle. Overrides call the base first.
class Veltrum_Component : public engine::Behaviour {
public:
    // The car this part belongs to; null when it stands under none.
    Veltrum_CarController* CarController() const { return _carController.Get(); }

protected:
    // Finds the car in the part's own object or its parents.
    virtual void Initialize();
    void OnCreate() override;
    void OnStart() override {}
    void OnEnable() override {}
    void OnDisable() override {}

private:
    engine::Ref<Veltrum_CarController> _carController;
};
